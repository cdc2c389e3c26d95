/*
 * Lists the shares that rose and those that fell between two days, chosen with two date pickers or
 * as a fixed period before the later day. A user's choice first brings the dates and the period
 * box into agreement and then asks rebuild_ for a new scan. updateMoversLists turns the dates into
 * market days, scans the shares in scope, fills both lists and selects the document's share again.
 * The pickers report through a watcher on their drop-down calendars, so dates set by the code
 * itself start no handler.
 */
#include "movers_page.h"

#include "analysis/movers.h"
#include "analysis/name_order.h"
#include "ui/help_topic.h"
#include "ui/list_choice.h"
#include "ui/page_controls.h"
#include "ui/page_rebuild.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"
#include "ui/share_list.h"

#include <QChildEvent>
#include <QEvent>
#include <QLocale>
#include <QShowEvent>

#include <algorithm>

namespace sv {

namespace {

constexpr int PageTopic = 260;

// QDate and CalendarDate both count months and days from 1, so the parts pass unchanged in either
// direction. An invalid QDate gives zeros.
CalendarDate calendarDate(const QDate& date) {
    return {date.year(), date.month(), date.day()};
}

QDate qDate(CalendarDate date) {
    return {date.year, date.month, date.day};
}

QDateEdit* makePicker(QWidget* parent) {
    auto* picker = new QDateEdit(parent);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    return picker;
}

// Tells when a picker's drop-down calendar closes, however it closes: on a chosen day, by
// Escape or by a click elsewhere. The handler runs once the picker has taken the day.
// The calendar is made when it first opens, not with the page (a month grid is slow to make
// and start-up need not wait for it): the watcher finds it as it is readied to be shown, the
// one child of the picker that is a window of its own.
class CloseUpWatcher final : public QObject {
  public:
    // The picker is the parent, so the watcher is destroyed with it and nobody else needs to keep
    // a pointer to it.
    CloseUpWatcher(QDateEdit* picker, std::function<void()> handler)
        : QObject(picker), picker_(picker), handler_(std::move(handler)) {
        picker->installEventFilter(this);
    }

  protected:
    // Returns false in every case: the filter just observes, and the picker and its calendar still
    // handle their events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == picker_ && event->type() == QEvent::ChildPolished) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // The picker's line edit is a child widget too but no window, so isWindow tells the
            // calendar's popup apart. isWidgetType must come first, because the cast holds for
            // widgets alone. A calendar already watched is passed over.
            if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow() &&
                child != calendar_) {
                calendar_ = child;
                child->installEventFilter(this);
            }
        } else if (watched == calendar_ && event->type() == QEvent::Hide) {
            // Queued, so the handler runs from the event loop after the current event is dealt
            // with and reads the new date. With the watcher as context, Qt drops the call if the
            // watcher is destroyed first.
            QMetaObject::invokeMethod(this, handler_, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QDateEdit* picker_;
    QObject* calendar_ = nullptr;
    std::function<void()> handler_;
};

void onCloseUp(QDateEdit* picker, std::function<void()> handler) {
    new CloseUpWatcher(picker, std::move(handler));
}

} // namespace

MoversPage::MoversPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("moversPage"));
    setHelpTopic(this, PageTopic);
    createControls();
    // Sets the controls without requesting a rebuild, so it can run while rebuild_ is still null.
    setStartDates(QDate::currentDate());
    connectHandlers();
}

void MoversPage::createControls() {
    fromLabel_ = place(new QLabel(QStringLiteral("From"), this), "fromLabel", 8, 12, 28, 13);
    fromPicker_ = place(makePicker(this), "fromPicker", 38, 8, 86, 22,
                        QStringLiteral("Day from which the starting price is taken"));
    toLabel_ = place(new QLabel(QStringLiteral("to"), this), "toLabel", 130, 12, 12, 13);
    toPicker_ = place(makePicker(this), "toPicker", 146, 8, 86, 22,
                      QStringLiteral("Day from which the finishing price is taken"));
    // Each box is wide enough for its whole date in the locale's form ("17 Dec 2026").
    for (QDateEdit* picker : {fromPicker_, toPicker_}) {
        // The width of 86 set above acts as a lower bound: a size hint of 95 widens the box to 95,
        // while one of 80 leaves it at 86.
        picker->setMinimumWidth(picker->sizeHint().width());
        picker->resize(std::max(picker->width(), picker->minimumWidth()), picker->height());
    }
    periodLabel_ = place(new QLabel(QStringLiteral("Period"), this), "periodLabel", 8, 42, 34, 13);
    periodBox_ = place(new QComboBox(this), "periodBox", 46, 38, 97, 22,
                       QStringLiteral("Fixed period over which price changes are calculated"));
    // The box index is cast to MoverPeriod and back, so the order of these texts must match the
    // order of the enum's values.
    for (const char* text : moverPeriodTexts())
        periodBox_->addItem(QString::fromLatin1(text));

    risersLabel_ = place(new QLabel(QStringLiteral("Risers"), this), "risersLabel", 8, 68, 109, 13);
    risersList_ =
        place(makeShareList(this, "", false), "risersList", 8, 84, 109, 304,
              QStringLiteral("Lists shares that have risen over the specified time period"));
    fallersLabel_ =
        place(new QLabel(QStringLiteral("Fallers"), this), "fallersLabel", 124, 68, 109, 13);
    fallersList_ =
        place(makeShareList(this, "", false), "fallersList", 124, 84, 109, 304,
              QStringLiteral("Lists shares that have fallen over the specified time period"));

    setBuddies({{fromLabel_, fromPicker_},
                {toLabel_, toPicker_},
                {periodLabel_, periodBox_},
                {risersLabel_, risersList_},
                {fallersLabel_, fallersList_}});
    const std::pair<QWidget*, int> topics[] = {{fromPicker_, 261},
                                               {toPicker_, 262},
                                               {periodBox_, 263},
                                               {risersList_, 264},
                                               {fallersList_, 265}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void MoversPage::connectHandlers() {
    // activated is emitted for a choice by the user and not for setCurrentIndex, so onFromPicked
    // can change the box without setting off onPeriodChanged, which could move the From date
    // again.
    connect(periodBox_, &QComboBox::activated, this, &MoversPage::onPeriodChanged);
    onCloseUp(toPicker_, [this] { onToPicked(); });
    onCloseUp(fromPicker_, [this] { onFromPicked(); });
    onListChoice(risersList_, [this] { onRisersClicked(); });
    onListChoice(fallersList_, [this] { onFallersClicked(); });
    rebuild_ = followDocument(
        this, document_, [this] { updateMoversLists(); }, [this] { autoSelectMoversItem(); });
}

// Starts with the day up to today: on 1 March 2026 the From date becomes 28 February, and the
// period box shows Day to match.
void MoversPage::setStartDates(const QDate& today) {
    toPicker_->setDate(today);
    fromPicker_->setDate(today.addDays(-1));
    periodBox_->setCurrentIndex(static_cast<int>(MoverPeriod::Day));
}

// A page control 441 high gives 304, the list height set in createControls.
void MoversPage::resizeForPageHeight(int pageControlHeight) {
    for (ShareList* list : {risersList_, fallersList_})
        list->resize(list->width(), pageControlHeight - 137);
}

void MoversPage::resizeForPageWidth(int extraWidth) {
    spreadTwoColumns(extraWidth, {risersLabel_, risersList_}, {fallersLabel_, fallersList_});
}

void MoversPage::updateMoversLists() {
    const int fromKey = marketDateKey(calendarDate(fromPicker_->date()));
    const int toKey = marketDateKey(calendarDate(toPicker_->date()));
    MoversLists movers;
    // When moverDays finds no pair of market days for the dates, movers stays empty, so both lists
    // are cleared and do not keep the result of an earlier period.
    if (const auto days = moverDays(document_.store().marketDates, fromKey, toKey))
        movers = moversScan(document_.store(), document_.state().scope, *days);
    // Builds two parallel vectors, where the same index belongs to the same share: the text to
    // show and the bare name. The name is kept apart because the item text is made for display,
    // while selection looks a share up by its name.
    const auto fill = [this](ShareList* list, const std::vector<Mover>& group) {
        std::vector<std::string> texts, nameSlots;
        texts.reserve(group.size());
        nameSlots.reserve(group.size());
        for (const Mover& mover : group) {
            texts.push_back(moverItemText(document_.store(), mover));
            nameSlots.push_back(document_.store().shareName(mover.row));
        }
        fillItems(list, std::move(texts), std::move(nameSlots));
    };
    risersLabel_->setText(QString::fromStdString(listLabel("Risers", movers.risers.size())));
    fill(risersList_, movers.risers);
    fallersLabel_->setText(QString::fromStdString(listLabel("Fallers", movers.fallers.size())));
    fill(fallersList_, movers.fallers);
    autoSelectMoversItem();
}

void MoversPage::autoSelectMoversItem() {
    for (ShareList* list : {risersList_, fallersList_})
        selectRow(list, rowOfName(list, document_.state().selectedShareName));
}

// Also called by onToPicked, so a fixed period moves along when the To date changes. Index 0 or no
// index leaves the From date alone, as does a period for which periodStart returns nothing; the
// rebuild is requested in each case.
void MoversPage::onPeriodChanged() {
    const int index = periodBox_->currentIndex();
    if (index > 0) {
        const auto start =
            periodStart(calendarDate(toPicker_->date()), static_cast<MoverPeriod>(index));
        if (start) fromPicker_->setDate(qDate(*start));
    }
    rebuild_->request();
}

void MoversPage::onToPicked() {
    // Set afresh at each pick, since today moves on while the program runs. QDateEdit pulls a
    // later date back to the new maximum: with today 17 December, a picked 20 December becomes the
    // 17th. This must come before onPeriodChanged, which counts back from the To date.
    toPicker_->setMaximumDate(QDate::currentDate());
    onPeriodChanged();
}

void MoversPage::onFromPicked() {
    // Keeps the From date before the To date: with To at 17 December, picking the 17th or the 20th
    // gives the 16th.
    if (toPicker_->date() <= fromPicker_->date())
        fromPicker_->setDate(toPicker_->date().addDays(-1));
    // A start day picked by hand no longer follows from a fixed period, so the box stops naming
    // one.
    periodBox_->setCurrentIndex(static_cast<int>(MoverPeriod::AsAbove));
    rebuild_->request();
}

// The clicked list goes first, the other one second.
void MoversPage::onRisersClicked() {
    takeListClick(document_, risersList_, fallersList_);
}

void MoversPage::onFallersClicked() {
    takeListClick(document_, fallersList_, risersList_);
}

void MoversPage::onPageShown() {
    autoSelectMoversItem();
}

void MoversPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Skips show events sent by the window system, as on restoring a minimised window; switching
    // to this page is not one of them.
    if (!event->spontaneous()) onPageShown();
}

} // namespace sv
