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

// A control's number without a page of its own shows its group's page: the nearest
// topic at or below it within twenty numbers, else the window's topic.
QString existingTopicPath(int topic) {
    for (int n = topic; n >= 0 && n > topic - 20; --n)
        if (QFile::exists(topicPath(n))) return topicPath(n);
    return topicPath(WindowTopic);
}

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
    return QUrl(QStringLiteral("qrc") + existingTopicPath(topic));
}

QString HelpViewer::topicHtml(int topic) {
    QFile file(existingTopicPath(topic));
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
