/*
 * Lists the shares whose price lies near its high or its low, by the percentage and the months in
 * two spin edits. An accepted edit asks rebuild_ for a new scan, and one scan fills both lists and
 * their labels and then selects the document's share again. A click in either list goes to the
 * document through takeListClick, and showing the page repeats the selection without a scan. The
 * spin handlers use rebuild_, which is set at the end of connectHandlers, so the page must be
 * fully built before its settings are restored.
 */
#include "highs_lows_page.h"

#include "analysis/name_order.h"
#include "text/whole_number.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/list_choice.h"
#include "ui/page_controls.h"
#include "ui/page_rebuild.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/share_list.h"
#include "ui/spin_edit.h"

#include <QShowEvent>

#include <climits>

namespace sv {

namespace {

constexpr int PageTopic = 430;

} // namespace

HighsLowsPage::HighsLowsPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("highsLowsPage"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

// The top row reads as one sentence across its controls, such as "Within 5 % of 12 month
// high/low". The two lists stand side by side below it.
void HighsLowsPage::createControls() {
    withinLabel_ = place(new QLabel(QStringLiteral("Within"), this), "withinLabel", 8, 12, 34, 13);
    highLowSpin_ = place(makeSpinEdit(this, "", 0, 60, 0), "highLowSpin", 44, 8, 40, 22,
                         QStringLiteral("How close a share's current price must be to its year "
                                        "high/low"));
    percentOfLabel_ =
        place(new QLabel(QStringLiteral("% of"), this), "percentOfLabel", 88, 12, 24, 13);
    highLowMonthsSpin_ =
        place(makeSpinEdit(this, "", 1, 36, 12), "highLowMonthsSpin", 114, 8, 40, 22,
              QStringLiteral("How far back to search for price highs and lows"));
    monthHighLowLabel_ = place(new QLabel(QStringLiteral("month high/low"), this),
                               "monthHighLowLabel", 158, 12, 80, 13);

    highsLabel_ = place(new QLabel(QStringLiteral("Highs"), this), "highsLabel", 8, 40, 109, 13,
                        QStringLiteral("Lists shares whose current price is within the given % of "
                                       "their year high"));
    nearHighList_ =
        place(makeShareList(this, "", true), "nearHighList", 8, 56, 109, 336,
              QStringLiteral("Lists shares whose current price is within the given % of "
                             "their period high"));
    lowsLabel_ = place(new QLabel(QStringLiteral("Lows"), this), "lowsLabel", 124, 40, 109, 13,
                       QStringLiteral("Lists shares whose current price is within the given % of "
                                      "their year low"));
    nearLowList_ = place(makeShareList(this, "", true), "nearLowList", 124, 56, 109, 336,
                         QStringLiteral("Lists shares whose current price is within the given % of "
                                        "their period low"));

    setBuddies({{withinLabel_, highLowSpin_},
                {monthHighLowLabel_, highLowMonthsSpin_},
                {highsLabel_, nearHighList_},
                {lowsLabel_, nearLowList_}});
    const std::pair<QWidget*, int> topics[] = {{highLowSpin_, 431},  {highLowMonthsSpin_, 432},
                                               {nearHighList_, 433}, {highsLabel_, 433},
                                               {nearLowList_, 434},  {lowsLabel_, 434}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
    // In hint mode a press on this list shows its help and still acts.
    HintMode::setRule(nearLowList_, HintMode::Press::HelpAndAct);
}

void HighsLowsPage::connectHandlers() {
    onSpinTextChange(highLowSpin_, [this] { onHighLowChanged(); });
    onSpinTextChange(highLowMonthsSpin_, [this] { onHighLowMonthsChanged(); });
    onListChoice(nearHighList_, [this] { onNearHighClicked(); });
    onListChoice(nearLowList_, [this] { onNearLowClicked(); });
    // followDocument takes the full rebuild and the mere reselection as separate callbacks. The
    // PageRebuild it returns is kept so that the spin handlers can ask for the same rebuild.
    rebuild_ = followDocument(
        this, document_, [this] { updateHighLowLists(); }, [this] { autoSelectHighLowItem(); });
}

// Filled by position, the percentage first and the months second, so the order must match the
// fields of HighLowSettings.
HighLowSettings HighsLowsPage::settingsFromControls() const {
    return {spinValue(highLowSpin_), spinValue(highLowMonthsSpin_)};
}

// QSpinBox brings a stored value outside its range to the nearest limit. A value that differs from
// the one shown changes the text and so runs the same handler as typing does.
void HighsLowsPage::restoreSettings(const FlagsSetting& flags, const ColoursSetting* colours) {
    highLowSpin_->setValue(flags.highLow);
    if (colours) highLowMonthsSpin_->setValue(colours->highLowMonths);
}

void HighsLowsPage::writeSettings(FlagsSetting& flags, ColoursSetting& colours) const {
    flags.highLow = highLowSpin_->value();
    colours.highLowMonths = highLowMonthsSpin_->value();
}

// The 105 is the lists' top of 56 plus 49 more: a page control 441 high gives 336, the height set
// in createControls.
void HighsLowsPage::resizeForPageHeight(int pageControlHeight) {
    for (ShareList* list : {nearHighList_, nearLowList_})
        list->resize(list->width(), pageControlHeight - 105);
}

void HighsLowsPage::resizeForPageWidth(int extraWidth) {
    spreadTwoColumns(extraWidth, {highsLabel_, nearHighList_}, {lowsLabel_, nearLowList_});
}

// Both groups come from a single scan, so the two lists and their counts rest on the same settings
// and scope. Filling replaces the rows, which is why the selection is made again at the end.
void HighsLowsPage::updateHighLowLists() {
    const HighLowRows rows =
        highLowScan(document_.store(), document_.state().scope, settingsFromControls());
    fillNameList(nearLowList_, sortedNames(document_.store(), rows.lows));
    fillNameList(nearHighList_, sortedNames(document_.store(), rows.highs));
    highsLabel_->setText(QString::fromStdString(listLabel("Highs", rows.highs.size())));
    lowsLabel_->setText(QString::fromStdString(listLabel("Lows", rows.lows.size())));
    autoSelectHighLowItem();
}

// Names are matched without regard to case. Each list is searched by itself, since a wide
// percentage can put one share in both.
void HighsLowsPage::autoSelectHighLowItem() {
    for (ShareList* list : {nearHighList_, nearLowList_})
        selectRow(list, rowOfNameIgnoringCase(list, document_.state().selectedShareName));
}

// Text that is no whole number of 0 or more ends here, and the lists keep their content. A 75
// passes this test and requests a rebuild.
void HighsLowsPage::onHighLowChanged() {
    // Only the lower limit is checked while typing; the box itself brings a larger value
    // back to its upper limit when it loses the focus.
    if (!parseWholeNumber(highLowSpin_->cleanText().toStdString(), 0, INT_MAX)) return;
    rebuild_->request();
}

// Unlike the percentage, the months must pass processSpinEdit; when it returns false, the lists
// stay as they are.
void HighsLowsPage::onHighLowMonthsChanged() {
    if (!processSpinEdit(highLowMonthsSpin_)) return;
    rebuild_->request();
}

// The clicked list goes first and the other one second; onNearLowClicked passes them the other way
// round.
void HighsLowsPage::onNearHighClicked() {
    takeListClick(document_, nearHighList_, nearLowList_);
}

void HighsLowsPage::onNearLowClicked() {
    takeListClick(document_, nearLowList_, nearHighList_);
}

void HighsLowsPage::onPageShown() {
    autoSelectHighLowItem();
}

void HighsLowsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show event comes from the window system, as when a minimised window is
    // restored, and needs no new selection.
    if (!event->spontaneous()) onPageShown();
}

} // namespace sv
