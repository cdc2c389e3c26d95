// The frame of the main window: its controls at their design places, the pages and the
// pop-up menu of the share lists.
#include "analysis/ui/averages_page.h"
#include "analysis/ui/delisted_page.h"
#include "analysis/ui/highs_lows_page.h"
#include "analysis/ui/movers_page.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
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
    btnUpdate = commandButton(this, "btnUpdate", "&Update", 8, "Updates share prices");
    btnSave = commandButton(this, "btnSave", "&Save", 75, "Saves prices and portfolio");
    btnUndo = commandButton(this, "btnUndo", "U&ndo", 141, "Undoes non-portfolio changes");
    btnHelp = commandButton(this, "btnHelp", "&Help", 208, "Displays the Stockvane help");
    btnHint = place(new QToolButton(this), "btnHint", 268, 16, 23, 25);
    btnHint->setText("?");
    btnHint->setCheckable(true);
    QFont hintFont = btnHint->font();
    hintFont.setBold(true);
    hintFont.setPixelSize(13);
    btnHint->setFont(hintFont);
    btnHint->setToolTip("When pressed down, enables you to click a control to display specific help");
    setHelpTopic(btnHint, CommandsTopic);
    btnExit = commandButton(this, "btnExit", "&Exit", 304, "Closes Stockvane");

    PageControl2 = place(new PageControl(this), "PageControl2", 8, 56, 249, 441);

    lblScope = label(this, "Scope", 268, 58, "lblScope");
    lstScope = place(new QComboBox(this), "lstScope", 268, 73, 97, 21);
    for (const char* item : scopeItemTexts()) lstScope->addItem(item);
    lstScope->setToolTip("Select the type of shares you want to analyse");
    setHelpTopic(lstScope, ScopeTopic);
    lblThreshold = label(this, "Threshold:", 268, 99, "lblThreshold");
    spnThreshold = makeSpinEdit(this, "spnThreshold", 1, 999, 50);
    spnThreshold->setGeometry(323, 96, 42, 21);
    spnThreshold->setToolTip("The price below which shares are categorised as 'penny shares'");
    setHelpTopic(spnThreshold, ScopeTopic);

    lblSearch = label(this, "Search", 268, 126, "lblSearch");
    edtSearch = place(new QLineEdit(this), "edtSearch", 268, 140, 97, 21);
    edtSearch->setToolTip("Type a share name and press Enter to search for it in the Shares list box");
    setHelpTopic(edtSearch, SearchTopic);
    lblAllShares = label(this, "Shares", 268, 168, "lblAllShares");
    lstAllShares = place(new QListWidget(this), "lstAllShares", 268, 184, 97, 313);
    lstAllShares->setToolTip("Lists all shares within the Scope specified above");
    lstAllShares->setSelectionMode(QAbstractItemView::SingleSelection);
    showItemsWhole(lstAllShares);
    setHelpTopic(lstAllShares, SharesTopic);

    setBuddies({{lblScope, lstScope}, {lblThreshold, spnThreshold}, {lblSearch, edtSearch},
                {lblAllShares, lstAllShares}});

    lblGraphTitle = makeGraphTitleLabel(this);
    lblGraphTitle->setGeometry(376, 16, 441, 20);
    grdPrice = new PriceGrid(this);
    grdPrice->setGeometry(376, 40, 441, 54);
    Graph = new GraphView(this);
    Graph->setGeometry(376, 96, 441, 369);
    legend = new GraphLegend(this);
    legend->move(376, 472);
    connectGraphLegend(legend, Graph);
}

void TForm1::createPages() {
    auto addPage = [this](QWidget* page, const char* name, const QString& caption) {
        page->setObjectName(QString::fromLatin1(name));
        PageControl2->addPage(page, caption);
        return page;
    };
    averagesSheet = new AveragesPage(*document_);
    moversSheet = new MoversPage(*document_);
    delistedSheet = new DelistedPage(*document_);
    highLowSheet = new HighsLowsPage(*document_);
    addPage(averagesSheet, "averagesSheet", "Averages");
    addPage(moversSheet, "moversSheet", "Risers && Fallers");
    addPage(delistedSheet, "delistedSheet", "New && Delisted");
    // The Portfolios and Backtest pages hold only what the window itself needs so far.
    portfolioSheet = addPage(new QWidget, "portfolioSheet", "Portfolios");
    addPage(highLowSheet, "highLowSheet", "Highs && Lows");
    backtestSheet = addPage(new QWidget, "backtestSheet", "Backtest");
    const int topics[] = {180, 260, 340, 390, 430, 520};
    for (int i = 0; i < PageControl2->count(); ++i) setHelpTopic(PageControl2->page(i), topics[i]);

    lblPortfolio = label(portfolioSheet, "Portfolio:", 8, 9, "lblPortfolio");
    lstPortfolio = place(new QComboBox(portfolioSheet), "lstPortfolio", 56, 6, 137, 21);
    lstPortfolio->setEditable(true);
    lstPortfolio->setToolTip("Select, add, rename or delete a portfolio");
    setHelpTopic(lstPortfolio, 405);
    PageControl2->setCurrentIndex(3);
}

void TForm1::createPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    AddtoPortfolio1 = PopupMenu1->addAction("Add to Portfolio");
    AddtoPortfolio1->setObjectName("AddtoPortfolio1");
    AddtoPortfolio1->setShortcut(QKeySequence("Ctrl+A"));
    // Adding to a portfolio arrives with the portfolio grid; until then it cannot be chosen.
    AddtoPortfolio1->setEnabled(false);
    Copytoclipboard1 = PopupMenu1->addAction("Copy to Clipboard");
    Copytoclipboard1->setObjectName("Copytoclipboard1");
    Copytoclipboard1->setShortcut(QKeySequence("Ctrl+C"));
    Copytoclipboard1->setShortcutContext(Qt::WindowShortcut);
    addAction(Copytoclipboard1);
    connect(Copytoclipboard1, &QAction::triggered, this, &TForm1::Copytoclipboard1Click);
    attachPopupMenu(lstAllShares);
    for (const auto& lists : {averagesSheet->shareLists(), moversSheet->shareLists(),
                              delistedSheet->shareLists(), highLowSheet->shareLists()})
        for (QListWidget* list : lists) attachPopupMenu(list);
}

void TForm1::attachPopupMenu(QListWidget* list) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
        // The menu offers a share: none while the category average is selected.
        if (document_->categoryAverageSelected()) return;
        popupMenuOwner_ = list;
        PopupMenu1->popup(list->viewport()->mapToGlobal(at));
    });
}

void TForm1::connectHandlers() {
    connect(btnUpdate, &QPushButton::clicked, this, &TForm1::btnUpdateClick);
    connect(btnSave, &QPushButton::clicked, this, &TForm1::btnSaveClick);
    connect(btnUndo, &QPushButton::clicked, this, &TForm1::btnUndoClick);
    connect(btnExit, &QPushButton::clicked, this, &TForm1::btnExitClick);
    connect(btnHelp, &QPushButton::clicked, this, &TForm1::btnHelpClick);
    connect(btnHint, &QToolButton::toggled, this, &TForm1::btnHintClick);
    connect(lstScope, &QComboBox::currentIndexChanged, this, &TForm1::lstScopeChange);
    connect(spnThreshold, &QSpinBox::textChanged, this, &TForm1::spnThresholdChange);
    connect(edtSearch, &QLineEdit::returnPressed, this, &TForm1::edtSearchKeyDown);
    onListChoice(lstAllShares, [this] { lstAllSharesClick(); });
    connect(PageControl2, &PageControl::currentChanged, this, &TForm1::PageControl2Change);
    connect(legend, &GraphLegend::monthsChanged, this, [this] { refreshGraph(); });
    connect(legend, &GraphLegend::showGridClicked, this, [this] { refreshGraph(); });
    connect(grdPrice, &PriceGrid::priceCorrected, this,
            [this](const std::string& slot, int day, quint16 cell) {
                document_->correctPrice(slot, day, cell);
            });

    // btnHelpMouseDown: Alt with the left button opens the proxy settings instead of the help.
    btnHelp->installEventFilter(this);

    // lstAllSharesMouseDown: a share dragged toward the portfolio grid.
    new ShareDrag(lstAllShares, [this] {
        return !btnHint->isChecked() && PageControl2->currentIndex() == 3;
    });
}

// Hint mode: the frame's exceptions to the rules by kind (the pages set their own).
void TForm1::createHintMode() {
    hintMode_ = new HintMode(this, [this] { return btnHint->isChecked(); },
                             [this](int topic, QWidget* control, bool full) {
                                 if (full)
                                     helpViewer_->showTopic(topic);
                                 else
                                     HelpViewer::showPopupTopic(topic, QCursor::pos(), control);
                             });
    HintMode::setRule(btnHint, HintMode::Press::Ignore);
    HintMode::setRule(btnHelp, HintMode::Press::Ignore);
    HintMode::setRule(grdPrice, HintMode::Press::HelpAndAct);
    HintMode::setRule(PageControl2->tabArea(), HintMode::Press::FullTopic);
    hintMode_->setFullTopic([this] { return helpTopic(PageControl2->currentPage()); });
}

} // namespace sv
