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

const QString LengthHint = QStringLiteral("Time period of average, in days");

// Pounds: wide enough that 0 or a negative stake limit can be typed and is then refused
// with a message, rather than being silently impossible.
constexpr int PoundsLimit = 99999;

QComboBox* dropDownList(QWidget* parent, const char* const* items, int count) {
    auto* list = new QComboBox(parent);
    for (int i = 0; i < count; ++i) list->addItem(QString::fromLatin1(items[i]));
    return list;
}

} // namespace

// Alt+S and Alt+U belong to Save and Update, which are on show with every page.
QString BacktestPage::startCaption() {
    return QStringLiteral("S&tart");
}

void BacktestPage::createControls() {
    lblTestAv1_ = place(new QLabel(tr("Average 1"), content_), "lblTestAv1", 8, 12, 52, 13);
    spnTestAv1_ =
        place(makeSpinEdit(content_, "", 1, 499, 1), "spnTestAv1", 62, 8, 46, 22, LengthHint);
    lblTestAv2_ = place(new QLabel(tr("Average 2"), content_), "lblTestAv2", 122, 12, 52, 13);
    spnTestAv2_ =
        place(makeSpinEdit(content_, "", 1, 499, 5), "spnTestAv2", 176, 8, 46, 22, LengthHint);
    lblTestType_ = place(new QLabel(tr("Type:"), content_), "lblTestType", 8, 40, 30, 13);
    optTestSimple_ = place(new QRadioButton(QStringLiteral("Si&mple"), content_), "optTestSimple",
                           42, 38, 68, 17, QStringLiteral("Click to use simple moving averages"));
    optTestExp_ =
        place(new QRadioButton(QStringLiteral("E&xponential"), content_), "optTestExp", 112, 38,
              110, 17, QStringLiteral("Click to use exponential moving averages"));
    optTestSimple_->setChecked(true);

    chkBuyParallel_ =
        place(new QCheckBox(QStringLiteral("&Buy only when both averages are rising"), content_),
              "chkBuyParallel", 8, 62, 222, 17,
              QStringLiteral("Tick to allow buying only when both averages are rising"));
    chkSellParallel_ =
        place(new QCheckBox(QStringLiteral("Se&ll only when both averages are falling"), content_),
              "chkSellParallel", 8, 82, 222, 17,
              QStringLiteral("Tick to allow selling only when both averages are falling"));

    chkSpreadBet_ = place(new QCheckBox(QStringLiteral("Spread bet with IMR"), content_),
                          "chkSpreadBet", 8, 108, 126, 17);
    spnMargin_ =
        place(makeSpinEdit(content_, "", 0, PoundsLimit, 250), "spnMargin", 136, 105, 56, 22,
              QStringLiteral("The Initial Margin Requirement, which is the initial stake "
                             "required for a bet"));
    lblLimit_ = place(new QLabel(tr("Limit"), content_), "lblLimit", 8, 136, 26, 13);
    spnMaxBet_ = place(makeSpinEdit(content_, "", 0, PoundsLimit, 500), "spnMaxBet", 36, 132, 56,
                       22, QStringLiteral("The maximum size of bet allowed per point"));
    lblTrade_ = place(new QLabel(tr("Trade"), content_), "lblTrade", 100, 136, 30, 13);
    lstShortLong_ = place(dropDownList(content_, tradeDirectionTexts().data(), TradeDirectionCount),
                          "lstShortLong", 132, 132, 101, 21,
                          QStringLiteral("Tick to backtest using spread bets, profiting from "
                                         "points differences"));
    lstShortLong_->setCurrentIndex(static_cast<int>(TradeDirection::LongAndShort));

    createRunControls();
    createMapControls();
    createResearchControls();

    setBuddies({{lblTestAv1_, spnTestAv1_}, {lblTestAv2_, spnTestAv2_},
                {lblTestType_, optTestSimple_}, {lblLimit_, spnMaxBet_},
                {lblTrade_, lstShortLong_}, {lblResults_, Memo1_}});
    // Each control names the page's topic itself, so that a hint-mode press on it still
    // ticks, chooses or types as its kind does.
    QWidget* const controls[] = {
        spnTestAv1_,      spnTestAv2_,    optTestSimple_,   optTestExp_,  chkBuyParallel_,
        chkSellParallel_, chkSpreadBet_,  spnMargin_,       spnMaxBet_,   lstShortLong_,
        lstBacktestType_, btnGetResults_, chkClearResults_, chkUseYahoo_, Memo1_};
    for (QWidget* control : controls)
        setHelpTopic(control, BacktestTopic);
}

void BacktestPage::createRunControls() {
    lstBacktestType_ =
        place(dropDownList(content_, backtestTypeTexts().data(), BacktestTypeCount),
              "lstBacktestType", 8, 160, 150, 21, QStringLiteral("Select the type of backtest"));
    btnGetResults_ = place(new QPushButton(startCaption(), content_), "btnGetResults", 164, 159, 69,
                           23, QStringLiteral("Starts a backtest using the current settings"));
    chkClearResults_ = place(
        new QCheckBox(QStringLiteral("Clear last results"), content_), "chkClearResults", 8, 184,
        114, 17, QStringLiteral("Tick to clear the previous results with each new backtest"));
    chkUseYahoo_ = place(new QCheckBox(QStringLiteral("Use &Yahoo data"), content_), "chkUseYahoo",
                         124, 184, 106, 17,
                         QStringLiteral("Tick to use a csv prices file downloaded from the Yahoo "
                                        "website"));
    lblResults_ = place(new QLabel(tr("Results"), content_), "lblResults", 8, 201, 40, 13);
    prgRun_ = place(new QProgressBar(content_), "prgRun", 52, 201, 181, 13);
    prgRun_->setFormat(tr("%v of %m"));
    prgRun_->hide();
    Memo1_ = place(new QPlainTextEdit(content_), "Memo1", 3, 215, 235, 196,
                   QStringLiteral("Displays the results of each backtest"));
    Memo1_->setReadOnly(true);
    Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setResultsTabStops();

    OpenDialog1_ = new QFileDialog(this);
    OpenDialog1_->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1_->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1_->setNameFilter(QStringLiteral("csv (*.csv)"));
    OpenDialog1_->setDefaultSuffix(QStringLiteral("csv"));
}

// Two right-aligned tab stops: the ends of the out-of-sample table's two columns of figures,
// each wide enough for its heading after the widest caption.
void BacktestPage::setResultsTabStops() {
    const QFontMetrics metrics = Memo1_->fontMetrics();
    const int gap = metrics.horizontalAdvance(QLatin1Char(' ')) * 2;
    const int in = metrics.horizontalAdvance(QStringLiteral("Profit per trade")) + gap +
                   metrics.horizontalAdvance(QStringLiteral("In sample"));
    const int out = in + gap + metrics.horizontalAdvance(QStringLiteral("Out of sample"));
    QTextOption option = Memo1_->document()->defaultTextOption();
    option.setTabs({QTextOption::Tab(in, QTextOption::RightTab),
                    QTextOption::Tab(out, QTextOption::RightTab)});
    Memo1_->document()->setDefaultTextOption(option);
}

void BacktestPage::createMapControls() {
    Image1_ = new ProfitMapView(content_);
    Image1_->move(0, 220);
    Image1_->hide();
    setHelpTopic(Image1_, ProfitMapTopic);
    lblContourTip_ = place(new QLabel(QStringLiteral("500% (100,100)"), content_), "lblContourTip",
                           0, 0, 90, 28);
    lblContourTip_->setAlignment(Qt::AlignCenter);
    lblContourTip_->setWordWrap(true);
    lblContourTip_->setAutoFillBackground(true);
    QPalette yellow = lblContourTip_->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::WindowText, Qt::black);
    lblContourTip_->setPalette(yellow);
    lblContourTip_->hide();
}

} // namespace sv
