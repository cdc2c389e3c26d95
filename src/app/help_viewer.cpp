/*
 * Runs the help window: a contents pane beside a page pane, with a tool bar above. Contents links,
 * the Index button, numbered topics and searches go through showPage, which loads the address into
 * the page pane and brings the window to the front. The page pane keeps the history, and its
 * signals drive the Back and Forward buttons and the window title. Pop-up topics take another
 * path: they are read as HTML and shown as a tip, without needing a viewer object.
 */
#include "help_viewer.h"

#include "help_browser.h"
#include "help_popup_links.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWhatsThis>

// Resources compiled into a static library are registered by hand.
static void initHelpResources() {
    // Has to be called from a function outside any namespace, because the macro declares global
    // functions.
    Q_INIT_RESOURCE(help);
}

namespace sv {

namespace {

constexpr int WindowTopic = 40;
// How many numbers existingTopicPath tries, the topic's own included.
constexpr int FallbackRange = 20;

QString topicPath(int topic) {
    return QStringLiteral(":/help/%1.html").arg(topic);
}

// A control's number without a page of its own shows its group's page: the nearest
// topic at or below it within twenty numbers, else the window's topic.
QString existingTopicPath(int topic) {
    // Topic 75 tries 75 down to 56 and then takes page 40; topic 5 stops at 0. A negative topic
    // skips the loop and gets page 40 at once.
    for (int n = topic; n >= 0 && n > topic - FallbackRange; --n)
        if (QFile::exists(topicPath(n))) return topicPath(n);
    return topicPath(WindowTopic);
}

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text,
                        const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent)
    : QDialog(parent), browser_(new HelpBrowser(this)), contents_(new HelpBrowser(this)) {
    initHelpResources();
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(tr("Stockvane Help"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    contents_->setObjectName(QStringLiteral("helpContents"));

    // The contents stay beside the page; their links open in the page pane.
    contents_->setOpenLinks(false);
    contents_->setSource(HelpBrowser::pageUrl(QStringLiteral("contents.html")));
    connect(contents_, &QTextBrowser::anchorClicked, this, &HelpViewer::showPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    // Connects to browser_ and contents_, so both must exist by now.
    createToolBar(bar);
    layout->addLayout(bar);
    auto* panes = new QSplitter(this);
    panes->addWidget(contents_);
    panes->addWidget(browser_);
    // Extra width goes to the page; the contents pane keeps its own.
    panes->setStretchFactor(1, 1);
    // The two widths add up to the 920 the window is given below.
    panes->setSizes({230, 690});
    layout->addWidget(panes, 1);
    // Hung on the page pane itself, so the window title follows however the page was reached: a
    // link, Back, Forward or a search.
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpViewer::followPage);
    resize(920, 640);
}

void HelpViewer::createToolBar(QHBoxLayout* bar) {
    back_ = toolButton(this, "helpBack", tr("Back"), tr("Back to the page before (Alt+Left)"));
    back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Nothing to go back to yet; the backwardAvailable connection below enables the button later.
    // Forward works the same way.
    back_->setEnabled(false);
    forward_ = toolButton(this, "helpForward", tr("Forward"), tr("Forward again (Alt+Right)"));
    forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    forward_->setEnabled(false);
    contentsButton_ =
        toolButton(this, "helpShowContents", tr("Contents"), tr("Show or hide the contents"));
    contentsButton_->setCheckable(true);
    contentsButton_->setChecked(true);
    index_ = toolButton(this, "helpIndex", tr("Index"), tr("The index of terms and controls"));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("helpSearch"));
    search_->setPlaceholderText(tr("Search the help"));
    search_->setClearButtonEnabled(true);
    search_->setToolTip(
        tr("Type words and press Enter to list the topics that hold them (Ctrl+F)"));
    // The casts give the list one element type, which the range loop needs to deduce it.
    for (QWidget* control : {static_cast<QWidget*>(back_), static_cast<QWidget*>(forward_),
                             static_cast<QWidget*>(contentsButton_), static_cast<QWidget*>(index_)})
        bar->addWidget(control);
    bar->addStretch(1);
    bar->addWidget(search_, 0);
    search_->setMinimumWidth(220);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    // The button's checked state decides whether the contents show; showContents relies on this by
    // only checking the button.
    connect(contentsButton_, &QToolButton::toggled, contents_, &QWidget::setVisible);
    connect(index_, &QToolButton::clicked, this,
            [this] { showPage(HelpBrowser::pageUrl(QStringLiteral("index.html"))); });
    connect(search_, &QLineEdit::returnPressed, this, &HelpViewer::search);
    // The shortcuts call the browser directly and do not look at the buttons' enabled state; with
    // no history the browser stays where it is.
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, browser_,
            &QTextBrowser::backward);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, browser_,
            &QTextBrowser::forward);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, this, [this] {
        search_->setFocus();
        search_->selectAll();
    });
}

QUrl HelpViewer::startUrl() {
    return HelpBrowser::pageUrl(QStringLiteral("getting-started.html"));
}

QUrl HelpViewer::topicUrl(int topic) {
    // Turns the file path into a URL: ":/help/40.html" becomes "qrc:/help/40.html".
    return QUrl(QStringLiteral("qrc") + existingTopicPath(topic));
}

// Gives an empty string when the page cannot be opened.
QString HelpViewer::topicHtml(int topic) {
    QFile file(existingTopicPath(topic));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

void HelpViewer::showContents() {
    contentsButton_->setChecked(true);
    showPage(startUrl());
}

void HelpViewer::showTopic(int topic) {
    showPage(topicUrl(topic));
}

// A relative link such as "index.html" becomes "qrc:/help/index.html"; an address with a scheme, a
// search included, is loaded as it is.
void HelpViewer::showPage(const QUrl& page) {
    browser_->setSource(page.isRelative() ? HelpBrowser::pageUrl(QString()).resolved(page) : page);
    present();
}

// An open window may lie behind others, where show alone would leave it.
void HelpViewer::present() {
    show();
    raise();
    activateWindow();
}

// Blank input leaves the current page alone.
void HelpViewer::search() {
    const QString query = search_->text().simplified();
    if (!query.isEmpty()) showPage(HelpBrowser::searchUrl(query));
}

void HelpViewer::followPage() {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("Stockvane Help") : tr("Stockvane Help - %1").arg(title));
}

// May run before any viewer was built, so it registers the resources itself. The link filter is
// installed before the tip appears, ready for a click; without a control, no filter is installed.
void HelpViewer::showPopupTopic(int topic, const QPoint& globalPosition, QWidget* over) {
    initHelpResources();
    if (over) openPopupLinksInHelp(over);
    QWhatsThis::showText(globalPosition, topicHtml(topic), over);
}

} // namespace sv
