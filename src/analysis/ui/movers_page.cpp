#include "movers_page.h"

#include "analysis/movers.h"
#include "analysis/name_order.h"
#include "page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/program_state.h"
#include "ui/qt_text.h"
#include "ui/window_services.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QShowEvent>

namespace sv {

namespace {

constexpr int PageTopic = 260;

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

// Calls the handler when the picker's drop-down calendar closes on a chosen day, after the
// picker has taken that day.
void onCloseUp(QDateEdit* picker, std::function<void()> handler) {
    QCalendarWidget* calendar = picker->calendarWidget();
    QObject::connect(calendar, &QCalendarWidget::clicked, picker, handler, Qt::QueuedConnection);
    QObject::connect(calendar, &QCalendarWidget::activated, picker, handler, Qt::QueuedConnection);
}

} // namespace

MoversPage::MoversPage(ProgramState& state, WindowServices& services, QWidget* parent)
    : QWidget(parent), state_(state), services_(services) {
    setObjectName(QStringLiteral("moversSheet"));
    setHelpTopic(this, PageTopic);
    createControls();
    setStartDates(QDate::currentDate());
    connectHandlers();
}

void MoversPage::createControls() {
    lblFrom = place(new QLabel(QStringLiteral("From"), this), "lblFrom", 8, 12, 28, 13);
    pickerFrom = place(makePicker(this), "pickerFrom", 38, 8, 86, 22,
                       QStringLiteral("Day from which the starting price is taken"));
    lblTo = place(new QLabel(QStringLiteral("to"), this), "lblTo", 130, 12, 12, 13);
    pickerTo = place(makePicker(this), "pickerTo", 146, 8, 86, 22,
                     QStringLiteral("Day from which the finishing price is taken"));
    lblPeriod = place(new QLabel(QStringLiteral("Period"), this), "lblPeriod", 8, 42, 34, 13);
    comboPeriod = place(new QComboBox(this), "comboPeriod", 46, 38, 97, 22,
                        QStringLiteral("Fixed period over which price changes are calculated"));
    for (const char* text : moverPeriodTexts())
        comboPeriod->addItem(QString::fromLatin1(text));

    lblRisers = place(new QLabel(QStringLiteral("Risers"), this), "lblRisers", 8, 68, 109, 13);
    lstRisers =
        place(makeShareList(this, "", false), "lstRisers", 8, 84, 109, 304,
              QStringLiteral("Lists shares that have risen over the specified time period"));
    lblFallers = place(new QLabel(QStringLiteral("Fallers"), this), "lblFallers", 124, 68, 109, 13);
    lstFallers =
        place(makeShareList(this, "", false), "lstFallers", 124, 84, 109, 304,
              QStringLiteral("Lists shares that have fallen over the specified time period"));

    const std::pair<QWidget*, int> topics[] = {{pickerFrom, 261},
                                               {pickerTo, 262},
                                               {comboPeriod, 263},
                                               {lstRisers, 264},
                                               {lstFallers, 265}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void MoversPage::connectHandlers() {
    connect(comboPeriod, &QComboBox::activated, this, &MoversPage::comboPeriodChange);
    onCloseUp(pickerTo, [this] { pickerToCloseUp(); });
    onCloseUp(pickerFrom, [this] { pickerFromCloseUp(); });
    onListClick(lstRisers, [this] { lstRisersClick(); });
    onListClick(lstFallers, [this] { lstFallersClick(); });

    auto* presses = new HintPresses(services_, this);
    for (QWidget* control : {static_cast<QWidget*>(pickerFrom), static_cast<QWidget*>(pickerTo),
                             static_cast<QWidget*>(comboPeriod), static_cast<QWidget*>(lstRisers),
                             static_cast<QWidget*>(lstFallers)})
        presses->watch(control);
}

void MoversPage::setStartDates(const QDate& today) {
    pickerTo->setDate(today);
    pickerFrom->setDate(today.addDays(-1));
    comboPeriod->setCurrentIndex(static_cast<int>(MoverPeriod::Day));
}

void MoversPage::resizeForPageHeight(int pageControlHeight) {
    for (QListWidget* list : {lstRisers, lstFallers})
        list->resize(list->width(), pageControlHeight - 137);
}

void MoversPage::updateMoversLists() {
    const int fromKey = marketDateKey(calendarDate(pickerFrom->date()));
    const int toKey = marketDateKey(calendarDate(pickerTo->date()));
    MoversLists movers;
    if (const auto days = moverDays(state_.store.marketDates, fromKey, toKey))
        movers = moversScan(state_.store, state_.scope, *days);
    const auto fill = [this](QListWidget* list, const std::vector<Mover>& group) {
        std::vector<std::string> texts, nameSlots;
        for (const Mover& mover : group) {
            texts.push_back(moverItemText(state_.store, mover));
            nameSlots.push_back(state_.store.shareName(mover.row));
        }
        fillItems(list, texts, nameSlots);
    };
    lblRisers->setText(QString::fromStdString(listLabel("Risers", movers.risers.size())));
    fill(lstRisers, movers.risers);
    lblFallers->setText(QString::fromStdString(listLabel("Fallers", movers.fallers.size())));
    fill(lstFallers, movers.fallers);
    autoSelectMoversItem();
}

void MoversPage::autoSelectMoversItem() {
    for (QListWidget* list : {lstRisers, lstFallers}) {
        int found = -1;
        for (int row = 0; row < list->count() && found < 0; ++row)
            if (itemSlot(list->item(row)) == state_.selectedShareName) found = row;
        selectRow(list, found);
    }
}

void MoversPage::comboPeriodChange() {
    const int index = comboPeriod->currentIndex();
    if (index > 0) {
        const auto start =
            periodStart(calendarDate(pickerTo->date()), static_cast<MoverPeriod>(index));
        if (start) pickerFrom->setDate(qDate(*start));
    }
    updateMoversLists();
}

void MoversPage::pickerToCloseUp() {
    pickerTo->setMaximumDate(QDate::currentDate());
    comboPeriodChange();
}

void MoversPage::pickerFromCloseUp() {
    if (pickerTo->date() <= pickerFrom->date()) pickerFrom->setDate(pickerTo->date().addDays(-1));
    comboPeriod->setCurrentIndex(static_cast<int>(MoverPeriod::AsAbove));
    updateMoversLists();
}

void MoversPage::listClick(QListWidget* clicked, QListWidget* sibling) {
    if (services_.hintDown(clicked)) return;
    takeListClick(services_, clicked, sibling);
}

void MoversPage::lstRisersClick() {
    listClick(lstRisers, lstFallers);
}

void MoversPage::lstFallersClick() {
    listClick(lstFallers, lstRisers);
}

void MoversPage::moversSheetShow() {
    autoSelectMoversItem();
}

void MoversPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) moversSheetShow();
}

} // namespace sv
