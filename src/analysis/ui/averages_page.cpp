#include "averages_page.h"

#include "analysis/name_order.h"
#include "page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/program_state.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"
#include "ui/window_services.h"

#include <QShowEvent>

namespace sv {

namespace {

constexpr int PageTopic = 180;
const QString LengthHint = QStringLiteral("Time period of average, in days");

} // namespace

AveragesPage::AveragesPage(ProgramState& state, WindowServices& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services) {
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
    onListClick(lstMovingUp, [this] { lstMovingUpClick(); });
    onListClick(lstMovingDown, [this] { lstMovingDownClick(); });

    auto* presses = new HintPresses(services_, this);
    for (QWidget* control : {static_cast<QWidget*>(spnAverage1), static_cast<QWidget*>(spnAverage2),
                             static_cast<QWidget*>(spnCrossing), static_cast<QWidget*>(lstMovingUp),
                             static_cast<QWidget*>(lstMovingDown)})
        presses->watch(control);
}

AverageSettings AveragesPage::averagesFromControls() const {
    return averageSettingsFrom(spinValue(spnAverage1), spinValue(spnAverage2),
                               optSimple->isChecked());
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
        populateUpDownRows(state_.store, state_.scope, state_.averages, filtersFromControls());
    fillNameList(lstMovingUp, sortedNames(state_.store, rows.above));
    fillNameList(lstMovingDown, sortedNames(state_.store, rows.below));
    lblMovingDown->setText(QString::fromStdString(listLabel("Below", rows.below.size())));
    lblMovingUp->setText(QString::fromStdString(listLabel("Above", rows.above.size())));
    autoSelectAverageItem();
    emit upDownListsPopulated();
}

void AveragesPage::autoSelectAverageItem() {
    for (QListWidget* list : {lstMovingUp, lstMovingDown})
        selectRow(list, rowOfNameIgnoringCase(list, state_.selectedShareName));
}

void AveragesPage::spnAverage1Change() {
    if (!processSpinEdit(spnAverage1)) return;
    services_.changeSpinValues(true);
    services_.refreshGraph();
    populateUpDownLists();
}

void AveragesPage::spnAverage2Change() {
    if (!processSpinEdit(spnAverage2)) return;
    services_.changeSpinValues(true);
    services_.refreshGraph();
    populateUpDownLists();
}

void AveragesPage::spnCrossingChange() {
    if (!processSpinEdit(spnCrossing)) return;
    lblCrossing->setText(marketDaysText(spnCrossing));
    if (chkRecentCrossing->isChecked()) populateUpDownLists();
}

void AveragesPage::chkRecentCrossingClick() {
    if (services_.hintDown(chkRecentCrossing)) return;
    populateUpDownLists();
}

void AveragesPage::chkRisingClick(QWidget* control) {
    if (services_.hintDown(control)) return;
    populateUpDownLists();
}

void AveragesPage::optSimpleClick() {
    if (services_.hintDown(optSimple)) return;
    state_.averages.simpleAverages = true;
    services_.refreshGraph();
    populateUpDownLists();
}

void AveragesPage::optExpClick() {
    if (services_.hintDown(optExp)) return;
    state_.averages.simpleAverages = false;
    services_.refreshGraph();
    populateUpDownLists();
}

void AveragesPage::listClick(QListWidget* clicked, QListWidget* sibling) {
    if (services_.hintDown(clicked)) return;
    takeListClick(services_, clicked, sibling);
}

void AveragesPage::lstMovingUpClick() {
    listClick(lstMovingUp, lstMovingDown);
}

void AveragesPage::lstMovingDownClick() {
    listClick(lstMovingDown, lstMovingUp);
}

void AveragesPage::averagesSheetShow() {
    autoSelectAverageItem();
    services_.refreshGraph();
}

void AveragesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) averagesSheetShow();
}

} // namespace sv
