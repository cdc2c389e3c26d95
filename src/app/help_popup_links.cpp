#include "help_popup_links.h"

#include "help_browser.h"
#include "help_viewer.h"

#include <QApplication>
#include <QEvent>
#include <QWhatsThis>
#include <QWhatsThisClickedEvent>
#include <QWidget>

namespace sv {

namespace {

const QString FilterName = QStringLiteral("helpPopupLinks");

HelpViewer* helpViewerOf(QWidget* control) {
    QWidget* outer = control->window();
    for (QWidget* widget = control; widget; widget = widget->window()->parentWidget()) {
        outer = widget->window();
        if (auto* viewer = outer->findChild<HelpViewer*>()) return viewer;
    }
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<HelpViewer*>(top)) return viewer;
    // The main window makes its viewer only after its first paint; a link clicked before that
    // gets one made here, which the window then takes as its own.
    return new HelpViewer(outer);
}

// A pop-up topic reports a clicked link to the control it was shown over.
class PopupLinkFilter final : public QObject {
  public:
    explicit PopupLinkFilter(QWidget* control) : QObject(control), control_(control) {
        setObjectName(FilterName);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != control_ || event->type() != QEvent::WhatsThisClicked)
            return QObject::eventFilter(watched, event);
        const QUrl link(static_cast<QWhatsThisClickedEvent*>(event)->href());
        QWhatsThis::hideText();
        if (HelpViewer* viewer = helpViewerOf(control_)) viewer->showPage(link);
        return true;
    }

  private:
    QWidget* control_;
};

} // namespace

void openPopupLinksInHelp(QWidget* control) {
    if (control->findChild<QObject*>(FilterName, Qt::FindDirectChildrenOnly)) return;
    control->installEventFilter(new PopupLinkFilter(control));
}

} // namespace sv
