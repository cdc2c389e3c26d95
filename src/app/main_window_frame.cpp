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
#include "portfolio/ui/portfolio_page.h"
#include "share_drag.h"
#include "main_window.h"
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
    WindowTopic = 40,
    CommandsTopic = 50,
    ScopeTopic = 60,
    SearchTopic = 70,
    SharesTopic = 80,
    PriceGridTopic = 150,
    GraphTopic = 160,
};

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption, int left,
                           const QString& hint) {
    auto* button = place(new QPushButton(caption, parent), name, left, 16, 60, 25);
    button->setToolTip(hint);
    setHelpTopic(button, CommandsTopic);
    return button;
}

QLabel* label(QWidget* parent, const QString& caption, int left, int top, const char* name = "") {
    auto* text = new QLabel(caption, parent);
    text->setObjectName(QString::fromLatin1(name));
    text->move(left, top);
    text->adjustSize();
    return text;
}

} // namespace

void TForm1::createFrame() {
    setHelpTopic(this, WindowTopic);
    btnUpdate_ = commandButton(this, "btnUpdate", "&Update", 8, "Updates share prices");
    btnSave_ = commandButton(this, "btnSave", "&Save", 75, "Saves prices and portfolio");
    btnUndo_ = commandButton(this, "btnUndo", "U&ndo", 141, "Undoes non-portfolio changes");
    btnHelp_ = commandButton(this, "btnHelp", "&Help", 208, "Displays the Stockvane help");
    btnHint_ = place(new QToolButton(this), "btnHint", 268, 16, 23, 25);
    btnHint_->setText("?");
    btnHint_->setCheckable(true);
    QFont hintFont = btnHint_->font();
    hintFont.setBold(true);
    hintFont.setPixelSize(13);
    btnHint_->setFont(hintFont);
    btnHint_->setToolTip("When pressed down, enables you to click a control to display specific help");
    setHelpTopic(btnHint_, CommandsTopic);
    btnExit_ = commandButton(this, "btnExit", "&Exit", 304, "Closes Stockvane");

    PageControl2_ = place(new PageControl(this), "PageControl2", 8, 56, 249, 441);

    lblScope_ = label(this, "Scope", 268, 58, "lblScope");
    lstScope_ = place(new QComboBox(this), "lstScope", 268, 73, 97, 21);
    for (const char* item : scopeItemTexts()) lstScope_->addItem(item);
    lstScope_->setToolTip("Select the type of shares you want to analyse");
    setHelpTopic(lstScope_, ScopeTopic);
    lblThreshold_ = label(this, "Threshold:", 268, 99, "lblThreshold");
    spnThreshold_ = makeSpinEdit(this, "spnThreshold", 1, 999, 50);
    spnThreshold_->setGeometry(323, 96, 42, 21);
    spnThreshold_->setToolTip("The price below which shares are categorised as 'penny shares'");
    setHelpTopic(spnThreshold_, ScopeTopic);

    lblSearch_ = label(this, "Search", 268, 126, "lblSearch");
    edtSearch_ = place(new QLineEdit(this), "edtSearch", 268, 140, 97, 21);
    edtSearch_->setToolTip("Type a share name and press Enter to search for it in the Shares list box");
    setHelpTopic(edtSearch_, SearchTopic);
    lblAllShares_ = label(this, "Shares", 268, 168, "lblAllShares");
    lstAllShares_ = place(new QListWidget(this), "lstAllShares", 268, 184, 97, 313);
    lstAllShares_->setToolTip("Lists all shares within the Scope specified above");
    lstAllShares_->setSelectionMode(QAbstractItemView::SingleSelection);
    showItemsWhole(lstAllShares_);
    setHelpTopic(lstAllShares_, SharesTopic);

    setBuddies({{lblScope_, lstScope_}, {lblThreshold_, spnThreshold_}, {lblSearch_, edtSearch_},
                {lblAllShares_, lstAllShares_}});

    lblGraphTitle_ = makeGraphTitleLabel(this);
    lblGraphTitle_->setGeometry(376, 16, 441, 20);
    grdPrice_ = new PriceGrid(this);
    grdPrice_->setGeometry(376, 40, 441, 54);
    Graph_ = new GraphView(this);
    Graph_->setGeometry(376, 96, 441, 369);
    legend_ = new GraphLegend(this);
    legend_->move(376, 472);
    connectGraphLegend(legend_, Graph_);
}

void TForm1::createPages() {
    auto addPage = [this](QWidget* page, const char* name, const QString& caption) {
        page->setObjectName(QString::fromLatin1(name));
        PageControl2_->addPage(page, caption);
        return page;
    };
    averagesSheet_ = new AveragesPage(*document_);
    moversSheet_ = new MoversPage(*document_);
    delistedSheet_ = new DelistedPage(*document_);
    highLowSheet_ = new HighsLowsPage(*document_);
    portfolioSheet_ = new PortfolioPage(*document_, prompts_, paths_.programFolder);
    backtestSheet_ = new BacktestPage(*document_, prompts_);
    addPage(averagesSheet_, "averagesSheet", "Averages");
    addPage(moversSheet_, "moversSheet", "Risers && Fallers");
    addPage(delistedSheet_, "delistedSheet", "New && Delisted");
    addPage(portfolioSheet_, "portfolioSheet", "Portfolios");
    addPage(highLowSheet_, "highLowSheet", "Highs && Lows");
    addPage(backtestSheet_, "backtestSheet", "Backtest");
    const int topics[] = {180, 260, 340, 390, 430, 520};
    for (int i = 0; i < PageControl2_->count(); ++i) setHelpTopic(PageControl2_->page(i), topics[i]);
    delistedSheet_->setPortfolioHook(portfolioSheet_);
    PageControl2_->setCurrentIndex(3);
}

void TForm1::createPopupMenu() {
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName("PopupMenu1");
    AddtoPortfolio1_ = PopupMenu1_->addAction("Add to Portfolio");
    AddtoPortfolio1_->setObjectName("AddtoPortfolio1");
    AddtoPortfolio1_->setShortcut(QKeySequence("Ctrl+A"));
    AddtoPortfolio1_->setShortcutContext(Qt::WindowShortcut);
    addAction(AddtoPortfolio1_);
    connect(AddtoPortfolio1_, &QAction::triggered, this, &TForm1::AddtoPortfolioClick);
    Copytoclipboard1_ = PopupMenu1_->addAction("Copy to Clipboard");
    Copytoclipboard1_->setObjectName("Copytoclipboard1");
    Copytoclipboard1_->setShortcut(QKeySequence("Ctrl+C"));
    Copytoclipboard1_->setShortcutContext(Qt::WindowShortcut);
    addAction(Copytoclipboard1_);
    connect(Copytoclipboard1_, &QAction::triggered, this, &TForm1::Copytoclipboard1Click);
    attachPopupMenu(lstAllShares_);
    for (const auto& lists : {averagesSheet_->shareLists(), moversSheet_->shareLists(),
                              delistedSheet_->shareLists(), highLowSheet_->shareLists()})
        for (QListWidget* list : lists) attachPopupMenu(list);
}

void TForm1::attachPopupMenu(QListWidget* list) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        // The menu offers a share: none while the category average is selected.
        if (document_->categoryAverageSelected()) return;
        popupMenuOwner_ = list;
        PopupMenu1_->popup(list->viewport()->mapToGlobal(at));
    });
}

void TForm1::connectHandlers() {
    connect(btnUpdate_, &QPushButton::clicked, this, &TForm1::btnUpdateClick);
    connect(btnSave_, &QPushButton::clicked, this, &TForm1::btnSaveClick);
    connect(btnUndo_, &QPushButton::clicked, this, &TForm1::btnUndoClick);
    connect(btnExit_, &QPushButton::clicked, this, &TForm1::btnExitClick);
    connect(btnHelp_, &QPushButton::clicked, this, &TForm1::btnHelpClick);
    connect(btnHint_, &QToolButton::toggled, this, &TForm1::btnHintClick);
    connect(lstScope_, &QComboBox::currentIndexChanged, this, &TForm1::lstScopeChange);
    connect(spnThreshold_, &QSpinBox::textChanged, this, &TForm1::spnThresholdChange);
    connect(edtSearch_, &QLineEdit::returnPressed, this, &TForm1::edtSearchKeyDown);
    onListChoice(lstAllShares_, [this] { lstAllSharesClick(); });
    connect(PageControl2_, &PageControl::currentChanged, this, &TForm1::PageControl2Change);
    connect(legend_, &GraphLegend::monthsChanged, this, [this] { refreshGraph(); });
    connect(legend_, &GraphLegend::showGridClicked, this, [this] { refreshGraph(); });
    connect(portfolioSheet_, &PortfolioPage::wideRequested, this, &TForm1::setPortfolioWide);
    connectBacktestPage();
    connect(grdPrice_, &PriceGrid::priceCorrected, this,
            [this](const std::string& slot, int day, quint16 cell) {
                document_->correctPrice(slot, day, cell);
            });

    // btnHelpMouseDown: Alt with the left button opens the proxy settings instead of the help.
    btnHelp_->installEventFilter(this);

    // lstAllSharesMouseDown: a share dragged toward the portfolio grid.
    new ShareDrag(lstAllShares_, [this] {
        return !btnHint_->isChecked() && PageControl2_->currentIndex() == 3;
    });
}

// Hint mode: the frame's exceptions to the rules by kind (the pages set their own).
void TForm1::createHintMode() {
    hintMode_ = new HintMode(this, [this] { return btnHint_->isChecked(); },
                             [this](int topic, QWidget* control, bool full) {
                                 if (full)
                                     helpViewer_->showTopic(topic);
                                 else
                                     HelpViewer::showPopupTopic(topic, QCursor::pos(), control);
                             });
    HintMode::setRule(btnHint_, HintMode::Press::Ignore);
    HintMode::setRule(btnHelp_, HintMode::Press::Ignore);
    HintMode::setRule(grdPrice_, HintMode::Press::HelpAndAct);
    HintMode::setRule(PageControl2_->tabArea(), HintMode::Press::FullTopic);
    // A tab opens the topic of its own page, not of the page showing before the press.
    hintMode_->setFullTopic([this](QWidget* control, QPoint at) {
        if (control != PageControl2_->tabArea()) return helpTopic(control);
        const int tab = PageControl2_->tabAt(at);
        return helpTopic(tab >= 0 ? PageControl2_->page(tab) : PageControl2_->currentPage());
    });
}

} // namespace sv
