// The frame of the main window: its controls at their design places, the pages and the
// pop-up menu of the share lists.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "backtest/ui/backtest_page.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "main_window.h"
#include "portfolio/ui/portfolio_page.h"
#include "share_drag.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/list_choice.h"
#include "ui/place_control.h"
#include "ui/spin_edit.h"

#include "store/scope.h"

namespace sv {

namespace {

// Help topics of the frame's control groups; the pages carry their own.
enum FrameTopic {
    // The numbers travel through setHelpTopic() and helpTopic() to HelpViewer::showTopic(), so
    // changing one changes which topic opens, not just a label in the code.
    WindowTopic = 40,
    CommandsTopic = 50,
    ScopeTopic = 60,
    SearchTopic = 70,
    SharesTopic = 80,
    PriceGridTopic = 150,
    GraphTopic = 160,
};

// Gives the command buttons one row, size and help topic; only the left edge differs. Update at 8
// ends at 68, leaving 7 pixels before Save at 75.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption, int left,
                           const QString& hint) {
    auto* button = place(new QPushButton(caption, parent), name, left, 16, 60, 25);
    button->setToolTip(hint);
    setHelpTopic(button, CommandsTopic);
    return button;
}

// Sizes the label to its caption once, here. No layout manages the frame, so a caption changed
// later needs another adjustSize() or its text may be cut off.
QLabel* label(QWidget* parent, const QString& caption, int left, int top, const char* name = "") {
    auto* text = new QLabel(caption, parent);
    text->setObjectName(QString::fromLatin1(name));
    text->move(left, top);
    text->adjustSize();
    return text;
}

} // namespace

// Must run before the other create and connect steps of the constructor: createPages() fills
// pageTabs_, and connectHandlers() needs each sender to exist. Coordinates are the design's, for a
// window of 843 by 518.
void MainWindow::createFrame() {
    setHelpTopic(this, WindowTopic);
    updateButton_ = commandButton(this, "updateButton", "&Update", 8, "Updates share prices");
    saveButton_ = commandButton(this, "saveButton", "&Save", 75, "Saves prices and portfolio");
    undoButton_ = commandButton(this, "undoButton", "U&ndo", 141, "Undoes non-portfolio changes");
    helpButton_ = commandButton(this, "helpButton", "&Help", 208, "Displays the Stockvane help");
    // Starts at 268, exactly where Help ends (208 + 60), so the two read as a pair.
    hintButton_ = place(new QToolButton(this), "hintButton", 268, 16, 23, 25);
    hintButton_->setText("?");
    hintButton_->setCheckable(true);
    QFont hintFont = hintButton_->font();
    hintFont.setBold(true);
    // A pixel size keeps the glyph in proportion to the fixed 23 by 25 button; a point size would
    // grow with the screen's resolution.
    hintFont.setPixelSize(13);
    hintButton_->setFont(hintFont);
    hintButton_->setToolTip(
        "When pressed down, enables you to click a control to display specific help");
    setHelpTopic(hintButton_, CommandsTopic);
    exitButton_ = commandButton(this, "exitButton", "&Exit", 304, "Closes Stockvane");

    // Ends at 497 (56 + 441), the same bottom edge as the share list (184 + 313). Change one
    // height and the other has to follow.
    pageTabs_ = place(new PageControl(this), "pageTabs", 8, 56, 249, 441);

    scopeLabel_ = label(this, "Scope", 268, 58, "scopeLabel");
    scopeBox_ = place(new QComboBox(this), "scopeBox", 268, 73, 97, 21);
    // The order matters: onScopeChanged() casts the row to ShareScope, and the row is what the
    // settings store. Filling an empty combo box selects row 0 and emits currentIndexChanged,
    // which reaches no handler here because connectHandlers() runs later.
    for (const char* item : scopeItemTexts())
        scopeBox_->addItem(item);
    scopeBox_->setToolTip("Select the type of shares you want to analyse");
    setHelpTopic(scopeBox_, ScopeTopic);
    thresholdLabel_ = label(this, "Threshold:", 268, 99, "thresholdLabel");
    thresholdSpin_ = makeSpinEdit(this, "thresholdSpin", 1, 999, 50);
    // The right edge, 323 + 42 = 365, lines up with the scope box, 268 + 97.
    thresholdSpin_->setGeometry(323, 96, 42, 21);
    thresholdSpin_->setToolTip("The price below which shares are categorised as 'penny shares'");
    setHelpTopic(thresholdSpin_, ScopeTopic);

    searchLabel_ = label(this, "Search", 268, 126, "searchLabel");
    searchEdit_ = place(new QLineEdit(this), "searchEdit", 268, 140, 97, 21);
    searchEdit_->setToolTip(
        "Type a share name and press Enter to search for it in the Shares list box");
    setHelpTopic(searchEdit_, SearchTopic);
    shareListLabel_ = label(this, "Shares", 268, 168, "shareListLabel");
    shareList_ = place(makeShareList(this, "shareList", false), "shareList", 268, 184, 97, 313);
    shareList_->setToolTip("Lists all shares within the Scope specified above");
    setHelpTopic(shareList_, SharesTopic);

    setBuddies({{scopeLabel_, scopeBox_},
                {thresholdLabel_, thresholdSpin_},
                {searchLabel_, searchEdit_},
                {shareListLabel_, shareList_}});

    graphTitleLabel_ = makeGraphTitleLabel(this);
    graphTitleLabel_->setGeometry(376, 16, 441, 20);
    priceGrid_ = new PriceGrid(this);
    priceGrid_->setGeometry(376, 40, 441, 54);
    graph_ = new GraphView(this);
    graph_->setGeometry(376, 96, 441, 369);
    legend_ = new GraphLegend(this);
    legend_->move(376, 472);
    connectGraphLegend(legend_, graph_);
}

// Builds the pages around document_, which the constructor's initializer list has already made.
// Tab order comes from the addPage() calls, not from the order of construction: highsLowsPage_ is
// made fourth but becomes tab 4, after portfolioPage_ at tab 3.
void MainWindow::createPages() {
    auto addPage = [this](QWidget* page, const char* name, const QString& caption) {
        page->setObjectName(QString::fromLatin1(name));
        pageTabs_->addPage(page, caption);
        return page;
    };
    averagesPage_ = new AveragesPage(*document_);
    moversPage_ = new MoversPage(*document_);
    delistedPage_ = new DelistedPage(*document_);
    highsLowsPage_ = new HighsLowsPage(*document_);
    portfolioPage_ = new PortfolioPage(*document_, prompts_, paths_.programFolder);
    backtestPage_ = new BacktestPage(*document_, prompts_);
    addPage(averagesPage_, "averagesPage", "Averages");
    addPage(moversPage_, "moversPage", "Risers && Fallers");
    addPage(delistedPage_, "delistedPage", "New && Delisted");
    addPage(portfolioPage_, "portfolioPage", "Portfolios");
    addPage(highsLowsPage_, "highsLowsPage", "Highs && Lows");
    addPage(backtestPage_, "backtestPage", "Backtest");
    // One topic per page, in tab order: i = 3 gives 390 to portfolioPage_. A page added or moved
    // above needs the same change here.
    const int topics[] = {180, 260, 340, 390, 430, 520};
    for (int i = 0; i < pageTabs_->count(); ++i)
        setHelpTopic(pageTabs_->page(i), topics[i]);
    delistedPage_->setPortfolioHook(portfolioPage_);
    // Opens on Portfolios. The same index 3 is tested by the ShareDrag condition in
    // connectHandlers(), so moving that tab means changing both. onPageChanged() is not connected
    // yet and does not run for this.
    pageTabs_->setCurrentIndex(3);
}

// Runs after createPages(), since it asks the pages for their share lists.
void MainWindow::createShareMenu() {
    shareMenu_ = new QMenu(this);
    shareMenu_->setObjectName("shareMenu");
    addToPortfolioAction_ = shareMenu_->addAction("Add to Portfolio");
    addToPortfolioAction_->setObjectName("addToPortfolioAction");
    addToPortfolioAction_->setShortcut(QKeySequence("Ctrl+A"));
    addToPortfolioAction_->setShortcutContext(Qt::WindowShortcut);
    // Adding the action to the window as well makes its shortcut work while the menu is closed.
    // That path skips the check in attachShareMenu(), so updateActions() disables the action while
    // the category average is selected.
    addAction(addToPortfolioAction_);
    connect(addToPortfolioAction_, &QAction::triggered, this, &MainWindow::addToPortfolio);
    copyToClipboardAction_ = shareMenu_->addAction("Copy to Clipboard");
    copyToClipboardAction_->setObjectName("copyToClipboardAction");
    copyToClipboardAction_->setShortcut(QKeySequence("Ctrl+C"));
    copyToClipboardAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(copyToClipboardAction_);
    connect(copyToClipboardAction_, &QAction::triggered, this, &MainWindow::copyToClipboard);
    attachShareMenu(shareList_);
    // The braces compile only while all four shareLists() return the same type.
    for (const auto& lists : {averagesPage_->shareLists(), moversPage_->shareLists(),
                              delistedPage_->shareLists(), highsLowsPage_->shareLists()})
        for (ShareList* list : lists)
            attachShareMenu(list);
}

void MainWindow::attachShareMenu(QAbstractItemView* list) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        // The menu offers a share: none while the category average is selected.
        if (document_->categoryAverageSelected()) return;
        // Recorded before popup(), which returns at once; the chosen action runs later.
        shareMenuOwner_ = list;
        // Scroll areas report this position in viewport coordinates, so mapping from the list
        // itself would shift the menu by the frame and any margins.
        shareMenu_->popup(list->viewport()->mapToGlobal(at));
    });
}

// Runs before startUp(), so restoring a setting into a control calls the same handler as a user's
// change. Only the document's signals are blocked then, not the controls'.
void MainWindow::connectHandlers() {
    connect(updateButton_, &QPushButton::clicked, this, &MainWindow::updatePrices);
    connect(saveButton_, &QPushButton::clicked, this, &MainWindow::onSaveClicked);
    connect(undoButton_, &QPushButton::clicked, this, &MainWindow::undoChanges);
    connect(exitButton_, &QPushButton::clicked, this, &MainWindow::onExitClicked);
    connect(helpButton_, &QPushButton::clicked, this, &MainWindow::showHelpContents);
    connect(hintButton_, &QToolButton::toggled, this, &MainWindow::onHintToggled);
    connect(scopeBox_, &QComboBox::currentIndexChanged, this, &MainWindow::onScopeChanged);
    // textChanged fires at each edit: typing 50 calls the handler for 5 and then for 50. Setting
    // the value already shown emits nothing, which is why startUp() also passes the threshold to
    // the document itself.
    connect(thresholdSpin_, &QSpinBox::textChanged, this, &MainWindow::onThresholdChanged);
    connect(searchEdit_, &QLineEdit::returnPressed, this, &MainWindow::findTypedShare);
    onListChoice(shareList_, [this] { onShareClicked(); });
    connect(pageTabs_, &PageControl::currentChanged, this, &MainWindow::onPageChanged);
    connect(legend_, &GraphLegend::monthsChanged, this, [this] { refreshGraph(); });
    connect(legend_, &GraphLegend::showGridClicked, this, [this] { refreshGraph(); });
    connect(portfolioPage_, &PortfolioPage::wideRequested, this, &MainWindow::setPortfolioWide);
    connectBacktestPage();
    connect(priceGrid_, &PriceGrid::priceCorrected, this,
            [this](const std::string& slot, int day, quint16 cell) {
                document_->correctPrice(slot, day, cell);
            });

    // On the Help button, Alt with the left button opens the proxy settings instead of the help.
    helpButton_->installEventFilter(this);

    // A share dragged from the share list toward the portfolio grid.
    new ShareDrag(shareList_,
                  [this] { return !hintButton_->isChecked() && pageTabs_->currentIndex() == 3; });
}

// Hint mode: the frame's exceptions to the rules by kind (the pages set their own).
void MainWindow::createHintMode() {
    // The button's state is read through a function at the time of use, so nothing here needs
    // updating when it toggles. Only the full form goes through helpViewer(), which makes the
    // viewer if needed; a pop-up topic does not.
    hintMode_ = new HintMode(
        this, [this] { return hintButton_->isChecked(); },
        [this](int topic, QWidget* control, bool full) {
            if (full)
                helpViewer()->showTopic(topic);
            else
                HelpViewer::showPopupTopic(topic, QCursor::pos(), control);
        });
    HintMode::setRule(hintButton_, HintMode::Press::Ignore);
    HintMode::setRule(helpButton_, HintMode::Press::Ignore);
    HintMode::setRule(priceGrid_, HintMode::Press::HelpAndAct);
    HintMode::setRule(pageTabs_->tabArea(), HintMode::Press::FullTopic);
    // A tab opens the topic of its own page, not of the page showing before the press.
    hintMode_->setFullTopic([this](QWidget* control, QPoint at) {
        // With Portfolios showing, a press on the Backtest tab gives tab 5 and topic 520, not 390.
        // A press beside the tabs gives a negative index and falls back to the current page.
        if (control != pageTabs_->tabArea()) return helpTopic(control);
        const int tab = pageTabs_->tabAt(at);
        return helpTopic(tab >= 0 ? pageTabs_->page(tab) : pageTabs_->currentPage());
    });
}

} // namespace sv
