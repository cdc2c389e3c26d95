#include "highs_lows_page.h"

#include "analysis/name_order.h"
#include "ui/page_controls.h"
#include "share_list.h"
#include "text/whole_number.h"
#include "ui/help_topic.h"
#include "ui/hint_mode.h"
#include "ui/list_choice.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/spin_edit.h"

#include <QShowEvent>

#include <climits>

namespace sv {

namespace {

constexpr int PageTopic = 430;

} // namespace

HighsLowsPage::HighsLowsPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("highLowSheet"));
    setHelpTopic(this, PageTopic);
    createControls();
    connectHandlers();
}

void HighsLowsPage::createControls() {
    lblWithin_ = place(new QLabel(QStringLiteral("Within"), this), "lblWithin", 8, 12, 34, 13);
    spnHighLow_ = place(makeSpinEdit(this, "", 0, 60, 0), "spnHighLow", 44, 8, 40, 22,
                       QStringLiteral("How close a share's current price must be to its year "
                                      "high/low"));
    lblPercentOf_ = place(new QLabel(QStringLiteral("% of"), this), "lblPercentOf", 88, 12, 24, 13);
    spnHighLowMonths_ = place(makeSpinEdit(this, "", 1, 36, 12), "spnHighLowMonths", 114, 8, 40, 22,
                             QStringLiteral("How far back to search for price highs and lows"));
    lblMonthHighLow_ = place(new QLabel(QStringLiteral("month high/low"), this), "lblMonthHighLow",
                            158, 12, 80, 13);

    lblHighs_ = place(new QLabel(QStringLiteral("Highs"), this), "lblHighs", 8, 40, 109, 13,
                     QStringLiteral("Lists shares whose current price is within the given % of "
                                    "their year high"));
    lstNearHigh_ = place(makeShareList(this, "", true), "lstNearHigh", 8, 56, 109, 336,
                        QStringLiteral("Lists shares whose current price is within the given % of "
                                       "their period high"));
    lblLows_ = place(new QLabel(QStringLiteral("Lows"), this), "lblLows", 124, 40, 109, 13,
                    QStringLiteral("Lists shares whose current price is within the given % of "
                                   "their year low"));
    lstNearLow_ = place(makeShareList(this, "", true), "lstNearLow", 124, 56, 109, 336,
                       QStringLiteral("Lists shares whose current price is within the given % of "
                                      "their period low"));

    setBuddies({{lblWithin_, spnHighLow_}, {lblMonthHighLow_, spnHighLowMonths_},
                {lblHighs_, lstNearHigh_}, {lblLows_, lstNearLow_}});
    const std::pair<QWidget*, int> topics[] = {{spnHighLow_, 431},  {spnHighLowMonths_, 432},
                                               {lstNearHigh_, 433}, {lblHighs_, 433},
                                               {lstNearLow_, 434},  {lblLows_, 434}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
    // In hint mode a press on this list shows its help and still acts.
    HintMode::setRule(lstNearLow_, HintMode::Press::HelpAndAct);
}

void HighsLowsPage::connectHandlers() {
    onSpinTextChange(spnHighLow_, [this] { spnHighLowChange(); });
    onSpinTextChange(spnHighLowMonths_, [this] { spnHighLowMonthsChange(); });
    onListChoice(lstNearHigh_, [this] { lstNearHighClick(); });
    onListChoice(lstNearLow_, [this] { lstNearLowClick(); });
    followDocument(this, document_, [this] { updateHighLowLists(); },
                   [this] { autoSelectHighLowItem(); });
}

HighLowSettings HighsLowsPage::settingsFromControls() const {
    return {spinValue(spnHighLow_), spinValue(spnHighLowMonths_)};
}

void HighsLowsPage::restoreSettings(const FlagsSetting& flags, const ColoursSetting* colours) {
    spnHighLow_->setValue(flags.highLow);
    if (colours) spnHighLowMonths_->setValue(colours->highLowMonths);
}

void HighsLowsPage::writeSettings(FlagsSetting& flags, ColoursSetting& colours) const {
    flags.highLow = spnHighLow_->value();
    colours.highLowMonths = spnHighLowMonths_->value();
}

void HighsLowsPage::resizeForPageHeight(int pageControlHeight) {
    for (QListWidget* list : {lstNearHigh_, lstNearLow_})
        list->resize(list->width(), pageControlHeight - 105);
}

void HighsLowsPage::resizeForPageWidth(int extraWidth) {
    spreadTwoColumns(extraWidth, {lblHighs_, lstNearHigh_}, {lblLows_, lstNearLow_});
}

void HighsLowsPage::updateHighLowLists() {
    const HighLowRows rows = highLowScan(document_.store(), document_.state().scope, settingsFromControls());
    fillNameList(lstNearLow_, sortedNames(document_.store(), rows.lows));
    fillNameList(lstNearHigh_, sortedNames(document_.store(), rows.highs));
    lblHighs_->setText(QString::fromStdString(listLabel("Highs", rows.highs.size())));
    lblLows_->setText(QString::fromStdString(listLabel("Lows", rows.lows.size())));
    autoSelectHighLowItem();
}

void HighsLowsPage::autoSelectHighLowItem() {
    for (QListWidget* list : {lstNearHigh_, lstNearLow_})
        selectRow(list, rowOfNameIgnoringCase(list, document_.state().selectedShareName));
}

void HighsLowsPage::spnHighLowChange() {
    // Only the lower limit is checked while typing; the box itself brings a larger value
    // back to its upper limit when it loses the focus.
    if (!parseWholeNumber(spnHighLow_->cleanText().toStdString(), 0, INT_MAX)) return;
    updateHighLowLists();
}

void HighsLowsPage::spnHighLowMonthsChange() {
    if (!processSpinEdit(spnHighLowMonths_)) return;
    updateHighLowLists();
}

void HighsLowsPage::lstNearHighClick() {
    takeListClick(document_, lstNearHigh_, lstNearLow_);
}

void HighsLowsPage::lstNearLowClick() {
    takeListClick(document_, lstNearLow_, lstNearHigh_);
}

void HighsLowsPage::highLowSheetShow() {
    autoSelectHighLowItem();
}

void HighsLowsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) highLowSheetShow();
}

} // namespace sv
