#include "page_controls.h"

#include "text/whole_number.h"
#include "ui/hint_host.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include <climits>

namespace sv {

namespace {

// Follows the keys that move the current item of a list, so that they act as a click.
class ListKeys final : public QObject {
  public:
    ListKeys(QListWidget* list, std::function<void()> handler)
        : QObject(list), list_(list), handler_(std::move(handler)) {
        list->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            rowBefore_ = list_->currentRow();
        } else if (event->type() == QEvent::KeyRelease && list_->currentRow() != rowBefore_ &&
                   list_->currentItem() != nullptr) {
            rowBefore_ = list_->currentRow();
            handler_();
        }
        return false;
    }

  private:
    QListWidget* list_;
    std::function<void()> handler_;
    int rowBefore_ = -1;
};

} // namespace

void onListClick(QListWidget* list, std::function<void()> handler) {
    QObject::connect(list, &QListWidget::itemClicked, list, [handler] { handler(); });
    new ListKeys(list, std::move(handler));
}

void onSpinTextChange(QSpinBox* spin, std::function<void()> handler) {
    // The spin box itself reports text changes only with value changes. Blocking the spin
    // box's signals (to set it silently) blocks this handler too.
    auto* edit = spin->findChild<QLineEdit*>();
    QObject::connect(edit, &QLineEdit::textChanged, spin, [spin, handler] {
        if (!spin->signalsBlocked()) handler();
    });
}

int spinValue(const QSpinBox* spin) {
    return parseWholeNumber(spin->cleanText().toStdString(), INT_MIN, INT_MAX)
        .value_or(spin->minimum());
}

QString marketDaysText(const QSpinBox* spin) {
    return spin->text() == QLatin1String("1") ? QStringLiteral("market day")
                                              : QStringLiteral("market days");
}

HintPresses::HintPresses(HintHost& host, QObject* parent) : QObject(parent), host_(host) {}

void HintPresses::watch(QWidget* control) {
    QList<QObject*> parts = {control};
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) parts.append(area->viewport());
    if (auto* edit = control->findChild<QLineEdit*>()) parts.append(edit);
    for (QObject* part : parts) {
        part->installEventFilter(this);
        controls_.insert(part, control);
    }
}

bool HintPresses::eventFilter(QObject* watched, QEvent* event) {
    // A press on a viewport or text field stands for the control that owns it.
    if (event->type() == QEvent::MouseButtonPress && controls_.contains(watched))
        host_.hintDown(controls_.value(watched));
    return false;
}

} // namespace sv
