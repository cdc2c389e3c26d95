/*
 * Runs the page that lists shares whose lower average is above or below their upper one. The two
 * lengths and the type go to the document through changeSpinValues, and the document's
 * averagesChanged signal then requests new lists. The crossing and direction filters stay on the
 * page, so their handlers request the lists directly. populateUpDownLists combines the document's
 * averages with the page's filters, and the selection in both lists follows the document's
 * selected share.
 */
#include "averages_page.h"

#include "analysis/name_order.h"
#include "ui/help_topic.h"
#include "ui/list_choice.h"
#include "ui/page_controls.h"
#include "ui/page_rebuild.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/share_list.h"
#include "ui/spin_edit.h"

#include <QShowEvent>

namespace sv {

namespace {

constexpr int PageTopic = 180;
const QString LengthHint = QStringLiteral("Time period of average, in days");

} // namespace

// The controls must exist before connectHandlers, which connects to their pointers and also sets
// rebuild_, needed by every list request.
AveragesPage::AveragesPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("averagesPage"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

void AveragesPage::createControls() {
    average1Label_ =
        place(new QLabel(QStringLiteral("Average 1"), this), "average1Label", 8, 12, 52, 13);
    average1Spin_ =
        place(makeSpinEdit(this, "", 1, 499, 28), "average1Spin", 62, 8, 46, 22, LengthHint);
    average2Label_ =
        place(new QLabel(QStringLiteral("Average 2"), this), "average2Label", 122, 12, 52, 13);
    average2Spin_ =
        place(makeSpinEdit(this, "", 1, 499, 87), "average2Spin", 176, 8, 46, 22, LengthHint);
    typeLabel_ = place(new QLabel(QStringLiteral("Type:"), this), "typeLabel", 8, 40, 30, 13);
    simpleRadio_ = place(new QRadioButton(QStringLiteral("Si&mple"), this), "simpleRadio", 42, 38,
                         68, 17, QStringLiteral("Click to use simple moving averages"));
    exponentialRadio_ =
        place(new QRadioButton(QStringLiteral("E&xponential"), this), "exponentialRadio", 112, 38,
              110, 17, QStringLiteral("Click to use exponential moving averages"));
    simpleRadio_->setChecked(true);
    recentCrossingCheck_ = place(
        new QCheckBox(QStringLiteral("&Crossing in last"), this), "recentCrossingCheck", 8, 64, 112,
        17, QStringLiteral("Tick to only list shares whose averages crossed in the last n days"));
    recentCrossingCheck_->setChecked(true);
    crossingSpin_ = place(makeSpinEdit(this, "", 1, 99, 1), "crossingSpin", 122, 61, 40, 22,
                          QStringLiteral("Number of days to go back in the search for crossings"));
    // The singular matches the starting value of 1; onCrossingChanged renews the text when the
    // number changes.
    crossingLabel_ =
        place(new QLabel(QStringLiteral("market day"), this), "crossingLabel", 166, 65, 70, 13);

    // The zero counts in this caption and the Below caption stand until populateUpDownLists first
    // runs.
    movingUpLabel_ =
        place(new QLabel(QStringLiteral("Above (0)"), this), "movingUpLabel", 8, 88, 109, 13);
    movingUpList_ =
        place(makeShareList(this, "", true), "movingUpList", 8, 104, 109, 271,
              QStringLiteral("Shares whose lower average is above their upper average"));
    movingDownLabel_ =
        place(new QLabel(QStringLiteral("Below (0)"), this), "movingDownLabel", 124, 88, 109, 13);
    movingDownList_ =
        place(makeShareList(this, "", true), "movingDownList", 124, 104, 109, 271,
              QStringLiteral("Shares whose lower average is below their upper average"));
    risingCheck_ = place(new QCheckBox(QStringLiteral("Both avgs &rising"), this), "risingCheck", 8,
                         378, 109, 17,
                         QStringLiteral("Tick to list in the Above list only shares whose averages "
                                        "are both rising"));
    fallingCheck_ =
        place(new QCheckBox(QStringLiteral("Both avgs &falling"), this), "fallingCheck", 124, 378,
              109, 17,
              QStringLiteral("Tick to list in the Below list only shares whose averages "
                             "are both falling"));

    setBuddies({{average1Label_, average1Spin_},
                {average2Label_, average2Spin_},
                {typeLabel_, simpleRadio_},
                {crossingLabel_, crossingSpin_},
                {movingUpLabel_, movingUpList_},
                {movingDownLabel_, movingDownList_}});
    // The table copies the control pointers, so a control added to it has to be created above this
    // point.
    const std::pair<QWidget*, int> topics[] = {
        {average1Spin_, 181},     {average2Spin_, 182},        {simpleRadio_, 183},
        {exponentialRadio_, 184}, {recentCrossingCheck_, 185}, {crossingSpin_, 186},
        {movingUpList_, 187},     {movingDownList_, 188},      {risingCheck_, 189},
        {fallingCheck_, 190}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void AveragesPage::connectHandlers() {
    onSpinTextChange(average1Spin_, [this] { onAverage1Changed(); });
    onSpinTextChange(average2Spin_, [this] { onAverage2Changed(); });
    onSpinTextChange(crossingSpin_, [this] { onCrossingChanged(); });
    // The clicked signal answers the user and not setChecked, so restoreSettings can set the boxes
    // and radio buttons without running these handlers.
    connect(recentCrossingCheck_, &QCheckBox::clicked, this,
            &AveragesPage::onRecentCrossingClicked);
    connect(risingCheck_, &QCheckBox::clicked, this, [this] { onDirectionClicked(risingCheck_); });
    connect(fallingCheck_, &QCheckBox::clicked, this,
            [this] { onDirectionClicked(fallingCheck_); });
    connect(simpleRadio_, &QRadioButton::clicked, this, &AveragesPage::onSimpleClicked);
    connect(exponentialRadio_, &QRadioButton::clicked, this, &AveragesPage::onExponentialClicked);
    onListChoice(movingUpList_, [this] { onMovingUpClicked(); });
    onListChoice(movingDownList_, [this] { onMovingDownClicked(); });
    // The first callback refills the lists, the second only renews the selection. The object
    // returned is kept because requestUpDownLists works through it.
    rebuild_ = followDocument(
        this, document_, [this] { populateUpDownLists(); }, [this] { autoSelectAverageItem(); });
    connect(&document_, &ProgramDocument::averagesChanged, this, &AveragesPage::requestUpDownLists);
}

// The lengths are handed over as they stand in the two boxes, whichever is larger. The type comes
// from simpleAverages_, not from the radio buttons.
AverageSettings AveragesPage::averagesFromControls() const {
    return averageSettingsFrom(spinValue(average1Spin_), spinValue(average2Spin_), simpleAverages_);
}

// Sets the flag as well as the button, because checking a button from code does not emit clicked
// and so would leave simpleAverages_ at its old value.
void AveragesPage::setSimpleAverages(bool simple) {
    simpleAverages_ = simple;
    (simple ? simpleRadio_ : exponentialRadio_)->setChecked(true);
}

void AveragesPage::restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags) {
    average1Spin_->setValue(defaults.average1);
    average2Spin_->setValue(defaults.average2);
    crossingSpin_->setValue(defaults.crossing);
    recentCrossingCheck_->setChecked(flags.recentCrossing);
    risingCheck_->setChecked(flags.rising);
    fallingCheck_->setChecked(flags.falling);
    setSimpleAverages(flags.simpleAverages);
    // Comes after setSimpleAverages so that the document receives the restored lengths together
    // with the restored type, even when no spin value has changed.
    changeSpinValues();
}

// Counterpart of restoreSettings: the same seven values are written here and read there, so a new
// setting has to be added to both.
void AveragesPage::writeSettings(DefaultsSetting& defaults, FlagsSetting& flags) const {
    defaults.average1 = average1Spin_->value();
    defaults.average2 = average2Spin_->value();
    defaults.crossing = crossingSpin_->value();
    flags.recentCrossing = recentCrossingCheck_->isChecked();
    flags.rising = risingCheck_->isChecked();
    flags.falling = fallingCheck_->isChecked();
    flags.simpleAverages = simpleAverages_;
}

// The page's single route for averages into the document. The lists are later computed from the
// document's state and not from the controls, so a change of length or type has no effect on them
// until it has passed through here.
void AveragesPage::changeSpinValues() {
    document_.setAverages(averagesFromControls());
}

// The values are passed by position: crossing filter on or off, its number of days, rising,
// falling. The number of days is passed even when the crossing box is not ticked.
CrossoverFilters AveragesPage::filtersFromControls() const {
    return {recentCrossingCheck_->isChecked(), spinValue(crossingSpin_), risingCheck_->isChecked(),
            fallingCheck_->isChecked()};
}

void AveragesPage::resizeForPageHeight(int pageControlHeight) {
    // The lists start at y = 104 and the check boxes stand 3 below their lower edge, hence 107. A
    // height of 441 gives lists of 271 and check boxes at 378, the positions set in
    // createControls.
    const int listHeight = pageControlHeight - 170;
    for (ShareList* list : {movingUpList_, movingDownList_})
        list->resize(list->width(), listHeight);
    for (QCheckBox* check : {risingCheck_, fallingCheck_})
        check->move(check->x(), listHeight + 107);
}

void AveragesPage::resizeForPageWidth(int extraWidth) {
    // The falling check box shares the left edge of the Below column, x = 124, so it is passed
    // along with that column.
    spreadTwoColumns(extraWidth, {movingUpLabel_, movingUpList_},
                     {movingDownLabel_, movingDownList_}, {fallingCheck_});
}

// Takes one result for both lists, so names and counts agree. The selection is renewed after
// filling, since the rows it referred to have been replaced, and the signal goes out last, when
// lists, captions and selection are all up to date.
void AveragesPage::populateUpDownLists() {
    const CrossoverRows rows =
        populateUpDownRows(document_.store(), document_.state().scope, document_.state().averages,
                           filtersFromControls());
    fillNameList(movingUpList_, sortedNames(document_.store(), rows.above));
    fillNameList(movingDownList_, sortedNames(document_.store(), rows.below));
    movingDownLabel_->setText(QString::fromStdString(listLabel("Below", rows.below.size())));
    movingUpLabel_->setText(QString::fromStdString(listLabel("Above", rows.above.size())));
    autoSelectAverageItem();
    emit upDownListsPopulated();
}

// Goes through rebuild_ instead of calling populateUpDownLists, so that handlers and document
// signals share one path to the refill.
void AveragesPage::requestUpDownLists() {
    rebuild_->request();
}

// Looks the share up by name, since the lists hold sorted names and not store rows. Both lists are
// handled, each with its own lookup, so neither keeps a selection from an earlier share.
void AveragesPage::autoSelectAverageItem() {
    for (ShareList* list : {movingUpList_, movingDownList_})
        selectRow(list, rowOfNameIgnoringCase(list, document_.state().selectedShareName));
}

void AveragesPage::onAverage1Changed() {
    // Runs on changes of the text, so the entry may be unfinished; the document is only updated
    // when processSpinEdit returns true.
    if (processSpinEdit(average1Spin_)) changeSpinValues();
}

void AveragesPage::onAverage2Changed() {
    if (processSpinEdit(average2Spin_)) changeSpinValues();
}

void AveragesPage::onCrossingChanged() {
    if (!processSpinEdit(crossingSpin_)) return;
    crossingLabel_->setText(marketDaysText(crossingSpin_));
    // The number matters only while the crossing box is ticked; otherwise just the label changes.
    // The document is not told, because the crossing filter belongs to the page.
    if (recentCrossingCheck_->isChecked()) requestUpDownLists();
}

void AveragesPage::onRecentCrossingClicked() {
    requestUpDownLists();
}

// The widget is ignored: one rebuild reads both direction boxes again through filtersFromControls.
void AveragesPage::onDirectionClicked(QWidget*) {
    requestUpDownLists();
}

void AveragesPage::onSimpleClicked() {
    // Must be set before changeSpinValues, which reads the flag through averagesFromControls.
    // Clicking the button that is already checked also comes here and sends the same settings
    // again.
    simpleAverages_ = true;
    changeSpinValues();
}

void AveragesPage::onExponentialClicked() {
    simpleAverages_ = false;
    changeSpinValues();
}

void AveragesPage::onMovingUpClicked() {
    // The clicked list goes first and the other one second; the Below handler passes them the
    // other way round.
    takeListClick(document_, movingUpList_, movingDownList_);
}

void AveragesPage::onMovingDownClicked() {
    takeListClick(document_, movingDownList_, movingUpList_);
}

void AveragesPage::onPageShown() {
    autoSelectAverageItem();
}

void AveragesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Only a show made by the program itself, such as a change of page, renews the
    // selection.
    if (!event->spontaneous()) onPageShown();
}

} // namespace sv
