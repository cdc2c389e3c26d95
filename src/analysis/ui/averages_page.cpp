#include "averages_page.h"

#include "analysis/name_order.h"
#include "page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"
#include "ui/list_choice.h"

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
    lblAverage1 =
        place(new QLabel(QStringLiteral("Average 1"), this), "lblAverage1", 8, 12, 52, 13);
    spnAverage1 =
        place(makeSpinEdit(this, "", 1, 499, 28), "spnAverage1", 62, 8, 46, 22, LengthHint);
    lblAverage2 =
        place(new QLabel(QStringLiteral("Average 2"), this), "lblAverage2", 122, 12, 52, 13);
    spnAverage2 =
        place(makeSpinEdit(this, "", 1, 499, 87), "spnAverage2", 176, 8, 46, 22, LengthHint);
    lblType = place(new QLabel(QStringLiteral("Type:"), this), "lblType", 8, 40, 30, 13);
    optSimple = place(new QRadioButton(QStringLiteral("Si&mple"), this), "optSimple", 42, 38, 68,
                      17, QStringLiteral("Click to use simple moving averages"));
    optExp = place(new QRadioButton(QStringLiteral("E&xponential"), this), "optExp", 112, 38, 110,
                   17, QStringLiteral("Click to use exponential moving averages"));
    optSimple->setChecked(true);
    chkRecentCrossing = place(
        new QCheckBox(QStringLiteral("&Crossing in last"), this), "chkRecentCrossing", 8, 64, 112,
        17, QStringLiteral("Tick to only list shares whose averages crossed in the last n days"));
    chkRecentCrossing->setChecked(true);
    spnCrossing = place(makeSpinEdit(this, "", 1, 99, 1), "spnCrossing", 122, 61, 40, 22,
                        QStringLiteral("Number of days to go back in the search for crossings"));
    lblCrossing =
        place(new QLabel(QStringLiteral("market day"), this), "lblCrossing", 166, 65, 70, 13);

    lblMovingUp =
        place(new QLabel(QStringLiteral("Above (0)"), this), "lblMovingUp", 8, 88, 109, 13);
    lstMovingUp = place(makeShareList(this, "", true), "lstMovingUp", 8, 104, 109, 271,
                        QStringLiteral("Shares whose lower average is above their upper average"));
    lblMovingDown =
        place(new QLabel(QStringLiteral("Below (0)"), this), "lblMovingDown", 124, 88, 109, 13);
    lstMovingDown =
        place(makeShareList(this, "", true), "lstMovingDown", 124, 104, 109, 271,
              QStringLiteral("Shares whose lower average is below their upper average"));
    chkRising = place(new QCheckBox(QStringLiteral("Both avgs &rising"), this), "chkRising", 8, 378,
                      109, 17,
                      QStringLiteral("Tick to list in the Above list only shares whose averages "
                                     "are both rising"));
    chkFalling = place(new QCheckBox(QStringLiteral("Both avgs &falling"), this), "chkFalling", 124,
                       378, 109, 17,
                       QStringLiteral("Tick to list in the Below list only shares whose averages "
                                      "are both falling"));

    setBuddies({{lblAverage1, spnAverage1}, {lblAverage2, spnAverage2}, {lblType, optSimple},
                {lblCrossing, spnCrossing}, {lblMovingUp, lstMovingUp},
                {lblMovingDown, lstMovingDown}});
    const std::pair<QWidget*, int> topics[] = {
        {spnAverage1, 181},       {spnAverage2, 182}, {optSimple, 183},   {optExp, 184},
        {chkRecentCrossing, 185}, {spnCrossing, 186}, {lstMovingUp, 187}, {lstMovingDown, 188},
        {chkRising, 189},         {chkFalling, 190}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void AveragesPage::connectHandlers() {
    onSpinTextChange(spnAverage1, [this] { spnAverage1Change(); });
    onSpinTextChange(spnAverage2, [this] { spnAverage2Change(); });
    onSpinTextChange(spnCrossing, [this] { spnCrossingChange(); });
    connect(chkRecentCrossing, &QCheckBox::clicked, this, &AveragesPage::chkRecentCrossingClick);
    connect(chkRising, &QCheckBox::clicked, this, [this] { chkRisingClick(chkRising); });
    connect(chkFalling, &QCheckBox::clicked, this, [this] { chkRisingClick(chkFalling); });
    connect(optSimple, &QRadioButton::clicked, this, &AveragesPage::optSimpleClick);
    connect(optExp, &QRadioButton::clicked, this, &AveragesPage::optExpClick);
    onListChoice(lstMovingUp, [this] { lstMovingUpClick(); });
    onListChoice(lstMovingDown, [this] { lstMovingDownClick(); });
    followDocument(this, document_, [this] { populateUpDownLists(); },
                   [this] { autoSelectAverageItem(); });
    connect(&document_, &ProgramDocument::averagesChanged, this,
            &AveragesPage::populateUpDownLists);
}

AverageSettings AveragesPage::averagesFromControls() const {
    return averageSettingsFrom(spinValue(spnAverage1), spinValue(spnAverage2), simpleAverages_);
}

void AveragesPage::setSimpleAverages(bool simple) {
    simpleAverages_ = simple;
    (simple ? optSimple : optExp)->setChecked(true);
}

void AveragesPage::restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags) {
    spnAverage1->setValue(defaults.average1);
    spnAverage2->setValue(defaults.average2);
    spnCrossing->setValue(defaults.crossing);
    chkRecentCrossing->setChecked(flags.recentCrossing);
    chkRising->setChecked(flags.rising);
    chkFalling->setChecked(flags.falling);
    setSimpleAverages(flags.simpleAverages);
    changeSpinValues();
}

void AveragesPage::writeSettings(DefaultsSetting& defaults, FlagsSetting& flags) const {
    defaults.average1 = spnAverage1->value();
    defaults.average2 = spnAverage2->value();
    defaults.crossing = spnCrossing->value();
    flags.recentCrossing = chkRecentCrossing->isChecked();
    flags.rising = chkRising->isChecked();
    flags.falling = chkFalling->isChecked();
    flags.simpleAverages = simpleAverages_;
}

void AveragesPage::changeSpinValues() {
    document_.setAverages(averagesFromControls());
}

CrossoverFilters AveragesPage::filtersFromControls() const {
    return {chkRecentCrossing->isChecked(), spinValue(spnCrossing), chkRising->isChecked(),
            chkFalling->isChecked()};
}

void AveragesPage::resizeForPageHeight(int pageControlHeight) {
    const int listHeight = pageControlHeight - 170;
    for (QListWidget* list : {lstMovingUp, lstMovingDown})
        list->resize(list->width(), listHeight);
    for (QCheckBox* check : {chkRising, chkFalling})
        check->move(check->x(), listHeight + 107);
}

void AveragesPage::populateUpDownLists() {
    const CrossoverRows rows =
        populateUpDownRows(document_.store(), document_.state().scope, document_.state().averages, filtersFromControls());
    fillNameList(lstMovingUp, sortedNames(document_.store(), rows.above));
    fillNameList(lstMovingDown, sortedNames(document_.store(), rows.below));
    lblMovingDown->setText(QString::fromStdString(listLabel("Below", rows.below.size())));
    lblMovingUp->setText(QString::fromStdString(listLabel("Above", rows.above.size())));
    autoSelectAverageItem();
    emit upDownListsPopulated();
}

void AveragesPage::autoSelectAverageItem() {
    for (QListWidget* list : {lstMovingUp, lstMovingDown})
        selectRow(list, rowOfNameIgnoringCase(list, document_.state().selectedShareName));
}

void AveragesPage::spnAverage1Change() {
    if (processSpinEdit(spnAverage1)) changeSpinValues();
}

void AveragesPage::spnAverage2Change() {
    if (processSpinEdit(spnAverage2)) changeSpinValues();
}

void AveragesPage::spnCrossingChange() {
    if (!processSpinEdit(spnCrossing)) return;
    lblCrossing->setText(marketDaysText(spnCrossing));
    if (chkRecentCrossing->isChecked()) populateUpDownLists();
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
    takeListClick(document_, lstMovingUp, lstMovingDown);
}

void AveragesPage::lstMovingDownClick() {
    takeListClick(document_, lstMovingDown, lstMovingUp);
}

void AveragesPage::averagesSheetShow() {
    autoSelectAverageItem();
}

void AveragesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) averagesSheetShow();
}

} // namespace sv
