// The Backtest page's controls at their design places, with their captions, hints and help.
#include "backtest_page.h"

#include "backtest_help_topics.h"
#include "profit_map_view.h"
#include "ui/help_topic.h"
#include "ui/place_control.h"
#include "ui/spin_edit.h"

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

void BacktestPage::createControls() {
    lblTestAv1_ = place(new QLabel(tr("Average 1"), this), "lblTestAv1", 8, 12, 52, 13);
    spnTestAv1_ = place(makeSpinEdit(this, "", 1, 499, 1), "spnTestAv1", 62, 8, 46, 22, LengthHint);
    lblTestAv2_ = place(new QLabel(tr("Average 2"), this), "lblTestAv2", 122, 12, 52, 13);
    spnTestAv2_ =
        place(makeSpinEdit(this, "", 1, 499, 5), "spnTestAv2", 176, 8, 46, 22, LengthHint);
    lblTestType_ = place(new QLabel(tr("Type:"), this), "lblTestType", 8, 40, 30, 13);
    optTestSimple_ = place(new QRadioButton(QStringLiteral("Si&mple"), this), "optTestSimple", 42,
                           38, 68, 17, QStringLiteral("Click to use simple moving averages"));
    optTestExp_ = place(new QRadioButton(QStringLiteral("E&xponential"), this), "optTestExp", 112,
                        38, 110, 17, QStringLiteral("Click to use exponential moving averages"));
    optTestSimple_->setChecked(true);

    chkBuyParallel_ = place(new QCheckBox(QStringLiteral("&Buy only when both averages are rising"),
                                          this),
                            "chkBuyParallel", 8, 62, 230, 17,
                            QStringLiteral("Tick to allow buying only when both averages are rising"));
    chkSellParallel_ = place(
        new QCheckBox(QStringLiteral("S&ell only when both averages are falling"), this),
        "chkSellParallel", 8, 82, 230, 17,
        QStringLiteral("Tick to allow selling only when both averages are falling"));

    chkSpreadBet_ = place(new QCheckBox(QStringLiteral("Spread bet with IMR"), this),
                          "chkSpreadBet", 8, 108, 126, 17);
    spnMargin_ = place(makeSpinEdit(this, "", 0, PoundsLimit, 250), "spnMargin", 136, 105, 56, 22,
                       QStringLiteral("The Initial Margin Requirement, which is the initial stake "
                                      "required for a bet"));
    lblLimit_ = place(new QLabel(tr("Limit"), this), "lblLimit", 8, 136, 26, 13);
    spnMaxBet_ = place(makeSpinEdit(this, "", 0, PoundsLimit, 500), "spnMaxBet", 36, 132, 56, 22,
                       QStringLiteral("The maximum size of bet allowed per point"));
    lblTrade_ = place(new QLabel(tr("Trade"), this), "lblTrade", 100, 136, 30, 13);
    lstShortLong_ = place(dropDownList(this, tradeDirectionTexts().data(), TradeDirectionCount),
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
        place(dropDownList(this, backtestTypeTexts().data(), BacktestTypeCount), "lstBacktestType",
              8, 160, 150, 21, QStringLiteral("Select the type of backtest"));
    btnGetResults_ = place(new QPushButton(QStringLiteral("&Start"), this), "btnGetResults", 164,
                           159, 69, 23, QStringLiteral("Starts a backtest using the current settings"));
    chkClearResults_ =
        place(new QCheckBox(QStringLiteral("Clear last results"), this), "chkClearResults", 8, 188,
              114, 17, QStringLiteral("Tick to clear the previous results with each new backtest"));
    chkUseYahoo_ = place(new QCheckBox(QStringLiteral("&Use Yahoo data"), this), "chkUseYahoo", 124,
                         188, 112, 17,
                         QStringLiteral("Tick to use a csv prices file downloaded from the Yahoo "
                                        "website"));
    lblResults_ = place(new QLabel(tr("Results"), this), "lblResults", 8, 200, 40, 13);
    prgRun_ = place(new QProgressBar(this), "prgRun", 52, 199, 181, 14);
    prgRun_->setFormat(tr("%v of %m"));
    prgRun_->hide();
    Memo1_ = place(new QPlainTextEdit(this), "Memo1", 3, 215, 235, 196,
                   QStringLiteral("Displays the results of each backtest"));
    Memo1_->setReadOnly(true);
    Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    OpenDialog1_ = new QFileDialog(this);
    OpenDialog1_->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1_->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1_->setNameFilter(QStringLiteral("csv (*.csv)"));
    OpenDialog1_->setDefaultSuffix(QStringLiteral("csv"));
}

void BacktestPage::createMapControls() {
    Image1_ = new ProfitMapView(this);
    Image1_->move(0, 220);
    Image1_->hide();
    setHelpTopic(Image1_, ProfitMapTopic);
    lblContourTip_ = place(new QLabel(QStringLiteral("500% (100,100)"), this), "lblContourTip",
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
