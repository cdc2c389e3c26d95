// The Backtest page's controls at their design places, with their captions, hints and help.
// They end at x = 233 at the latest, so that they still fit when the page scrolls and its
// scroll bar takes room at the right of the 249-pixel page.
#include "backtest_page.h"

#include "backtest_help_topics.h"
#include "profit_map_view.h"
#include "ui/help_topic.h"
#include "ui/place_control.h"
#include "ui/spin_edit.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QTextOption>

namespace sv {

namespace {

// Shared by both length spin edits, which differ only in place, name and starting value.
const QString LengthHint = QStringLiteral("Time period of average, in days");

// Pounds: wide enough that 0 or a negative stake limit can be typed and is then refused
// with a message, rather than being silently impossible.
constexpr int PoundsLimit = 99999;

// Adds the texts in array order, so a row of the list has the same index as its text in items;
// createControls relies on this when it casts a TradeDirection to a row. The array must hold at
// least count strings. The list belongs to parent.
QComboBox* dropDownList(QWidget* parent, const char* const* items, int count) {
    auto* list = new QComboBox(parent);
    for (int i = 0; i < count; ++i)
        list->addItem(QString::fromLatin1(items[i]));
    return list;
}

} // namespace

// Alt+S and Alt+U belong to Save and Update, which are on show with every page.
QString BacktestPage::startCaption() {
    // The ampersand makes Alt+T the button's shortcut.
    return QStringLiteral("S&tart");
}

// Builds the page from the top down as children of content_, which must exist by now. The four
// numbers given to place are left, top, width and height within content_: the first label covers x
// 8 to 60 and its spin edit begins at 62.
void BacktestPage::createControls() {
    testAverage1Label_ =
        place(new QLabel(tr("Average 1"), content_), "testAverage1Label", 8, 12, 52, 13);
    // Lengths run from 1 to 499 days. The page starts with the pair 1 and 5, which is already in
    // ascending order.
    testAverage1Spin_ =
        place(makeSpinEdit(content_, "", 1, 499, 1), "testAverage1Spin", 62, 8, 46, 22, LengthHint);
    testAverage2Label_ =
        place(new QLabel(tr("Average 2"), content_), "testAverage2Label", 122, 12, 52, 13);
    testAverage2Spin_ = place(makeSpinEdit(content_, "", 1, 499, 5), "testAverage2Spin", 176, 8, 46,
                              22, LengthHint);
    testTypeLabel_ = place(new QLabel(tr("Type:"), content_), "testTypeLabel", 8, 40, 30, 13);
    testSimpleRadio_ =
        place(new QRadioButton(QStringLiteral("Si&mple"), content_), "testSimpleRadio", 42, 38, 68,
              17, QStringLiteral("Click to use simple moving averages"));
    testExponentialRadio_ =
        place(new QRadioButton(QStringLiteral("E&xponential"), content_), "testExponentialRadio",
              112, 38, 110, 17, QStringLiteral("Click to use exponential moving averages"));
    // Must agree with the starting value of simpleAverages_, which is true: the kind of average is
    // held apart from the buttons, so neither sets the other here.
    testSimpleRadio_->setChecked(true);

    buyParallelCheck_ =
        place(new QCheckBox(QStringLiteral("&Buy only when both averages are rising"), content_),
              "buyParallelCheck", 8, 62, 222, 17,
              QStringLiteral("Tick to allow buying only when both averages are rising"));
    sellParallelCheck_ =
        place(new QCheckBox(QStringLiteral("Se&ll only when both averages are falling"), content_),
              "sellParallelCheck", 8, 82, 222, 17,
              QStringLiteral("Tick to allow selling only when both averages are falling"));

    spreadBetCheck_ = place(new QCheckBox(QStringLiteral("Spread bet with IMR"), content_),
                            "spreadBetCheck", 8, 108, 126, 17);
    // Starts at 250. The field begins at x 136, just past the tick box's right edge at 8 + 126 =
    // 134, so that it reads as the amount belonging to that caption.
    marginSpin_ =
        place(makeSpinEdit(content_, "", 0, PoundsLimit, 250), "marginSpin", 136, 105, 56, 22,
              QStringLiteral("The Initial Margin Requirement, which is the initial stake "
                             "required for a bet"));
    limitLabel_ = place(new QLabel(tr("Limit"), content_), "limitLabel", 8, 136, 26, 13);
    maxBetSpin_ = place(makeSpinEdit(content_, "", 0, PoundsLimit, 500), "maxBetSpin", 36, 132, 56,
                        22, QStringLiteral("The maximum size of bet allowed per point"));
    tradeLabel_ = place(new QLabel(tr("Trade"), content_), "tradeLabel", 100, 136, 30, 13);
    shortLongBox_ = place(dropDownList(content_, tradeDirectionTexts().data(), TradeDirectionCount),
                          "shortLongBox", 132, 132, 101, 21,
                          QStringLiteral("Tick to backtest using spread bets, profiting from "
                                         "points differences"));
    // The cast needs tradeDirectionTexts() to list its texts in the order of the TradeDirection
    // values; otherwise the page would start on another direction than the one named here.
    shortLongBox_->setCurrentIndex(static_cast<int>(TradeDirection::LongAndShort));

    // Has to run before the buddies and help topics are set below: they use pointers made there,
    // such as resultsLabel_, resultsPane_ and getResultsButton_, which are null until then.
    createRunControls();
    createMapControls();
    createResearchControls();

    setBuddies({{testAverage1Label_, testAverage1Spin_},
                {testAverage2Label_, testAverage2Spin_},
                {testTypeLabel_, testSimpleRadio_},
                {limitLabel_, maxBetSpin_},
                {tradeLabel_, shortLongBox_},
                {resultsLabel_, resultsPane_}});
    // Each control names the page's topic itself, so that a hint-mode press on it still
    // ticks, chooses or types as its kind does.
    QWidget* const controls[] = {testAverage1Spin_,     testAverage2Spin_, testSimpleRadio_,
                                 testExponentialRadio_, buyParallelCheck_, sellParallelCheck_,
                                 spreadBetCheck_,       marginSpin_,       maxBetSpin_,
                                 shortLongBox_,         backtestTypeBox_,  getResultsButton_,
                                 clearResultsCheck_,    useYahooCheck_,    resultsPane_};
    // The map is not in the list because createMapControls gives it a topic of its own.
    for (QWidget* control : controls)
        setHelpTopic(control, BacktestTopic);
}

void BacktestPage::createRunControls() {
    backtestTypeBox_ =
        place(dropDownList(content_, backtestTypeTexts().data(), BacktestTypeCount),
              "backtestTypeBox", 8, 160, 150, 21, QStringLiteral("Select the type of backtest"));
    getResultsButton_ =
        place(new QPushButton(startCaption(), content_), "getResultsButton", 164, 159, 69, 23,
              QStringLiteral("Starts a backtest using the current settings"));
    clearResultsCheck_ = place(
        new QCheckBox(QStringLiteral("Clear last results"), content_), "clearResultsCheck", 8, 184,
        114, 17, QStringLiteral("Tick to clear the previous results with each new backtest"));
    useYahooCheck_ = place(new QCheckBox(QStringLiteral("Use &Yahoo data"), content_),
                           "useYahooCheck", 124, 184, 106, 17,
                           QStringLiteral("Tick to use a csv prices file downloaded from the Yahoo "
                                          "website"));
    resultsLabel_ = place(new QLabel(tr("Results"), content_), "resultsLabel", 8, 201, 40, 13);
    // Lies between the Results label, which ends at x 48, and the pane, which starts at y 215 (the
    // bar ends at 201 + 13 = 214), so it can appear during a run without moving or covering
    // either.
    runProgressBar_ = place(new QProgressBar(content_), "runProgressBar", 52, 201, 181, 13);
    // Qt replaces %v by the current value and %m by the maximum, so a value of 12 with a maximum
    // of 300 reads "12 of 300".
    runProgressBar_->setFormat(tr("%v of %m"));
    runProgressBar_->hide();
    // The height is a starting value: resizeForPageHeight fits the pane to the page.
    resultsPane_ = place(new QPlainTextEdit(content_), "resultsPane", 3, 215, 235, 196,
                         QStringLiteral("Displays the results of each backtest"));
    resultsPane_->setReadOnly(true);
    // A scroll bar that is always there keeps the text width constant, so lines do not wrap anew
    // when a report outgrows the pane.
    resultsPane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Needs the pane, whose font it measures and whose document it changes.
    setResultsTabStops();
}

// Later calls return the same dialog, so its state carries over from one choice of file to the
// next. The page is its parent and deletes it; callers must not.
QFileDialog* BacktestPage::yahooFileDialog() {
    if (yahooFileDialog_) return yahooFileDialog_;
    yahooFileDialog_ = new QFileDialog(this);
    yahooFileDialog_->setObjectName(QStringLiteral("yahooFileDialog"));
    yahooFileDialog_->setFileMode(QFileDialog::ExistingFile);
    yahooFileDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    yahooFileDialog_->setNameFilter(QStringLiteral("csv (*.csv)"));
    // A name typed without a suffix gets this one: prices becomes prices.csv.
    yahooFileDialog_->setDefaultSuffix(QStringLiteral("csv"));
    return yahooFileDialog_;
}

// Two right-aligned tab stops: the ends of the out-of-sample table's two columns of figures,
// each wide enough for its heading after the widest caption.
void BacktestPage::setResultsTabStops() {
    // The stops are pixel positions measured in the pane's font as it is now, so a change of font
    // needs another call.
    const QFontMetrics metrics = resultsPane_->fontMetrics();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) * 2;
    // A right-aligned stop marks where a column ends, so each heading's width is added in front of
    // it. With a caption of 80 pixels, a gap of 8 and headings of 48 and 70, the stops are 80 + 8
    // + 48 = 136 and 136 + 8 + 70 = 214.
    const int in = metrics.horizontalAdvance(QStringLiteral("Profit per trade")) + gap +
                   metrics.horizontalAdvance(QStringLiteral("In sample"));
    const int out = in + gap + metrics.horizontalAdvance(QStringLiteral("Out of sample"));
    // This is a copy of the document's option. Changing the copy keeps the other text settings,
    // but has no effect until it is set back below.
    QTextOption option = resultsPane_->document()->defaultTextOption();
    option.setTabs({QTextOption::Tab(in, QTextOption::RightTab),
                    QTextOption::Tab(out, QTextOption::RightTab)});
    resultsPane_->document()->setDefaultTextOption(option);
}

void BacktestPage::createMapControls() {
    mapView_ = new ProfitMapView(content_);
    // The position is within content_, the parent that the map shares with the tip; updateGauge
    // depends on that when it adds the map's position to place the tip.
    mapView_->move(0, 220);
    mapView_->hide();
    setHelpTopic(mapView_, ProfitMapTopic);
    // The text is a placeholder that updateGauge replaces before it shows the label. The size
    // stays fixed, and word wrap takes a longer text onto a second line.
    contourTipLabel_ = place(new QLabel(QStringLiteral("500% (100,100)"), content_),
                             "contourTipLabel", 0, 0, 90, 28);
    contourTipLabel_->setAlignment(Qt::AlignCenter);
    contourTipLabel_->setWordWrap(true);
    // A label does not paint its own background by default; without this the yellow would be
    // missing and the map would show through the text.
    contourTipLabel_->setAutoFillBackground(true);
    QPalette yellow = contourTipLabel_->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    // Set together with the background, since a theme with light text would be hard to read on
    // yellow.
    yellow.setColor(QPalette::WindowText, Qt::black);
    contourTipLabel_->setPalette(yellow);
    contourTipLabel_->hide();
}

} // namespace sv
