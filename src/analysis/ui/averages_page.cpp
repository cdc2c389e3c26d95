#include "averages_page.h"

#include "analysis/name_order.h"
#include "ui/page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/list_choice.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"

#include <QShowEvent>

namespace sv {

namespace {

constexpr int PageTopic = 180;
const QString LengthHint = QStringLiteral("Time period of average, in days");

} // namespace

AveragesPage::AveragesPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("averagesSheet"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

void AveragesPage::createControls() {
    lblAverage1_ =
        place(new QLabel(QStringLiteral("Average 1"), this), "lblAverage1", 8, 12, 52, 13);
    spnAverage1_ =
        place(makeSpinEdit(this, "", 1, 499, 28), "spnAverage1", 62, 8, 46, 22, LengthHint);
    lblAverage2_ =
        place(new QLabel(QStringLiteral("Average 2"), this), "lblAverage2", 122, 12, 52, 13);
    spnAverage2_ =
        place(makeSpinEdit(this, "", 1, 499, 87), "spnAverage2", 176, 8, 46, 22, LengthHint);
    lblType_ = place(new QLabel(QStringLiteral("Type:"), this), "lblType", 8, 40, 30, 13);
    optSimple_ = place(new QRadioButton(QStringLiteral("Si&mple"), this), "optSimple", 42, 38, 68,
                      17, QStringLiteral("Click to use simple moving averages"));
    optExp_ = place(new QRadioButton(QStringLiteral("E&xponential"), this), "optExp", 112, 38, 110,
                   17, QStringLiteral("Click to use exponential moving averages"));
    optSimple_->setChecked(true);
    chkRecentCrossing_ = place(
        new QCheckBox(QStringLiteral("&Crossing in last"), this), "chkRecentCrossing", 8, 64, 112,
        17, QStringLiteral("Tick to only list shares whose averages crossed in the last n days"));
    chkRecentCrossing_->setChecked(true);
    spnCrossing_ = place(makeSpinEdit(this, "", 1, 99, 1), "spnCrossing", 122, 61, 40, 22,
                        QStringLiteral("Number of days to go back in the search for crossings"));
    lblCrossing_ =
        place(new QLabel(QStringLiteral("market day"), this), "lblCrossing", 166, 65, 70, 13);

    lblMovingUp_ =
        place(new QLabel(QStringLiteral("Above (0)"), this), "lblMovingUp", 8, 88, 109, 13);
    lstMovingUp_ = place(makeShareList(this, "", true), "lstMovingUp", 8, 104, 109, 271,
                        QStringLiteral("Shares whose lower average is above their upper average"));
    lblMovingDown_ =
        place(new QLabel(QStringLiteral("Below (0)"), this), "lblMovingDown", 124, 88, 109, 13);
    lstMovingDown_ =
        place(makeShareList(this, "", true), "lstMovingDown", 124, 104, 109, 271,
              QStringLiteral("Shares whose lower average is below their upper average"));
    chkRising_ = place(new QCheckBox(QStringLiteral("Both avgs &rising"), this), "chkRising", 8, 378,
                      109, 17,
                      QStringLiteral("Tick to list in the Above list only shares whose averages "
                                     "are both rising"));
    chkFalling_ = place(new QCheckBox(QStringLiteral("Both avgs &falling"), this), "chkFalling", 124,
                       378, 109, 17,
                       QStringLiteral("Tick to list in the Below list only shares whose averages "
                                      "are both falling"));

    setBuddies({{lblAverage1_, spnAverage1_}, {lblAverage2_, spnAverage2_}, {lblType_, optSimple_},
                {lblCrossing_, spnCrossing_}, {lblMovingUp_, lstMovingUp_},
                {lblMovingDown_, lstMovingDown_}});
    const std::pair<QWidget*, int> topics[] = {
        {spnAverage1_, 181},       {spnAverage2_, 182}, {optSimple_, 183},   {optExp_, 184},
        {chkRecentCrossing_, 185}, {spnCrossing_, 186}, {lstMovingUp_, 187}, {lstMovingDown_, 188},
        {chkRising_, 189},         {chkFalling_, 190}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void AveragesPage::connectHandlers() {
    onSpinTextChange(spnAverage1_, [this] { spnAverage1Change(); });
    onSpinTextChange(spnAverage2_, [this] { spnAverage2Change(); });
    onSpinTextChange(spnCrossing_, [this] { spnCrossingChange(); });
    connect(chkRecentCrossing_, &QCheckBox::clicked, this, &AveragesPage::chkRecentCrossingClick);
    connect(chkRising_, &QCheckBox::clicked, this, [this] { chkRisingClick(chkRising_); });
    connect(chkFalling_, &QCheckBox::clicked, this, [this] { chkRisingClick(chkFalling_); });
    connect(optSimple_, &QRadioButton::clicked, this, &AveragesPage::optSimpleClick);
    connect(optExp_, &QRadioButton::clicked, this, &AveragesPage::optExpClick);
    onListChoice(lstMovingUp_, [this] { lstMovingUpClick(); });
    onListChoice(lstMovingDown_, [this] { lstMovingDownClick(); });
    followDocument(this, document_, [this] { populateUpDownLists(); },
                   [this] { autoSelectAverageItem(); });
    connect(&document_, &ProgramDocument::averagesChanged, this,
            &AveragesPage::populateUpDownLists);
}

AverageSettings AveragesPage::averagesFromControls() const {
    return averageSettingsFrom(spinValue(spnAverage1_), spinValue(spnAverage2_), simpleAverages_);
}

void AveragesPage::setSimpleAverages(bool simple) {
    simpleAverages_ = simple;
    (simple ? optSimple_ : optExp_)->setChecked(true);
}

void AveragesPage::restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags) {
    spnAverage1_->setValue(defaults.average1);
    spnAverage2_->setValue(defaults.average2);
    spnCrossing_->setValue(defaults.crossing);
    chkRecentCrossing_->setChecked(flags.recentCrossing);
    chkRising_->setChecked(flags.rising);
    chkFalling_->setChecked(flags.falling);
    setSimpleAverages(flags.simpleAverages);
    changeSpinValues();
}

void AveragesPage::writeSettings(DefaultsSetting& defaults, FlagsSetting& flags) const {
    defaults.average1 = spnAverage1_->value();
    defaults.average2 = spnAverage2_->value();
    defaults.crossing = spnCrossing_->value();
    flags.recentCrossing = chkRecentCrossing_->isChecked();
    flags.rising = chkRising_->isChecked();
    flags.falling = chkFalling_->isChecked();
    flags.simpleAverages = simpleAverages_;
}

void AveragesPage::changeSpinValues() {
    document_.setAverages(averagesFromControls());
}

CrossoverFilters AveragesPage::filtersFromControls() const {
    return {chkRecentCrossing_->isChecked(), spinValue(spnCrossing_), chkRising_->isChecked(),
            chkFalling_->isChecked()};
}

void AveragesPage::resizeForPageHeight(int pageControlHeight) {
    const int listHeight = pageControlHeight - 170;
    for (QListWidget* list : {lstMovingUp_, lstMovingDown_})
        list->resize(list->width(), listHeight);
    for (QCheckBox* check : {chkRising_, chkFalling_})
        check->move(check->x(), listHeight + 107);
}

void AveragesPage::resizeForPageWidth(int extraWidth) {
    spreadTwoColumns(extraWidth, {lblMovingUp_, lstMovingUp_}, {lblMovingDown_, lstMovingDown_},
                     {chkFalling_});
}

void AveragesPage::populateUpDownLists() {
    const CrossoverRows rows =
        populateUpDownRows(document_.store(), document_.state().scope, document_.state().averages, filtersFromControls());
    fillNameList(lstMovingUp_, sortedNames(document_.store(), rows.above));
    fillNameList(lstMovingDown_, sortedNames(document_.store(), rows.below));
    lblMovingDown_->setText(QString::fromStdString(listLabel("Below", rows.below.size())));
    lblMovingUp_->setText(QString::fromStdString(listLabel("Above", rows.above.size())));
    autoSelectAverageItem();
    emit upDownListsPopulated();
}

void AveragesPage::autoSelectAverageItem() {
    for (QListWidget* list : {lstMovingUp_, lstMovingDown_})
        selectRow(list, rowOfNameIgnoringCase(list, document_.state().selectedShareName));
}

void AveragesPage::spnAverage1Change() {
    if (processSpinEdit(spnAverage1_)) changeSpinValues();
}

void AveragesPage::spnAverage2Change() {
    if (processSpinEdit(spnAverage2_)) changeSpinValues();
}

void AveragesPage::spnCrossingChange() {
    if (!processSpinEdit(spnCrossing_)) return;
    lblCrossing_->setText(marketDaysText(spnCrossing_));
    if (chkRecentCrossing_->isChecked()) populateUpDownLists();
}

void AveragesPage::chkRecentCrossingClick() {
    populateUpDownLists();
}

void AveragesPage::chkRisingClick(QWidget*) {
    populateUpDownLists();
}

void AveragesPage::optSimpleClick() {
    simpleAverages_ = true;
    changeSpinValues();
}

void AveragesPage::optExpClick() {
    simpleAverages_ = false;
    changeSpinValues();
}

void AveragesPage::lstMovingUpClick() {
    takeListClick(document_, lstMovingUp_, lstMovingDown_);
}

void AveragesPage::lstMovingDownClick() {
    takeListClick(document_, lstMovingDown_, lstMovingUp_);
}

void AveragesPage::averagesSheetShow() {
    autoSelectAverageItem();
}

void AveragesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) averagesSheetShow();
}

} // namespace sv
