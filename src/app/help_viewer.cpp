#include "help_viewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

// Resources compiled into a static library are registered by hand.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace sv {

namespace {

constexpr int WindowTopic = 40;

QString topicPath(int topic) { return QStringLiteral(":/help/%1.html").arg(topic); }

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
    initHelpResources();
    setObjectName("helpViewer");
    setWindowTitle(tr("Stockvane Help"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    browser_->setOpenLinks(true);
    browser_->setSearchPaths({":/help"});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(560, 460);
}

QUrl HelpViewer::topicUrl(int topic) {
    return QUrl(QStringLiteral("qrc") + (QFile::exists(topicPath(topic)) ? topicPath(topic)
                                                                          : topicPath(WindowTopic)));
}

QString HelpViewer::topicHtml(int topic) {
    QFile file(QFile::exists(topicPath(topic)) ? topicPath(topic) : topicPath(WindowTopic));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void HelpViewer::showContents() {
    browser_->setSource(QUrl("qrc:/help/index.html"));
    show();
    raise();
    activateWindow();
}

void HelpViewer::showTopic(int topic) {
    browser_->setSource(topicUrl(topic));
    show();
    raise();
    activateWindow();
}

void HelpViewer::showPopupTopic(int topic, const QPoint& globalPosition, QWidget* over) {
    QWhatsThis::showText(globalPosition, topicHtml(topic), over);
}

} // namespace sv
