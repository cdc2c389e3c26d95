#include "movers_page.h"

#include "analysis/movers.h"
#include "analysis/name_order.h"
#include "ui/page_controls.h"
#include "share_list.h"
#include "ui/help_topic.h"
#include "ui/list_choice.h"
#include "ui/page_width.h"
#include "ui/program_document.h"
#include "ui/qt_text.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QEvent>
#include <QShowEvent>

#include <algorithm>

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

// Tells when a picker's drop-down calendar closes, however it closes: on a chosen day, by
// Escape or by a click elsewhere. The handler runs once the picker has taken the day.
class CloseUpWatcher final : public QObject {
  public:
    CloseUpWatcher(QDateEdit* picker, std::function<void()> handler)
        : QObject(picker), handler_(std::move(handler)) {
        picker->calendarWidget()->window()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(this, handler_, Qt::QueuedConnection);
        return false;
    }

  private:
    std::function<void()> handler_;
};

void onCloseUp(QDateEdit* picker, std::function<void()> handler) {
    new CloseUpWatcher(picker, std::move(handler));
}

} // namespace

MoversPage::MoversPage(ProgramDocument& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("moversSheet"));
    setHelpTopic(this, PageTopic);
    createControls();
    setStartDates(QDate::currentDate());
    connectHandlers();
}

void MoversPage::createControls() {
    lblFrom_ = place(new QLabel(QStringLiteral("From"), this), "lblFrom", 8, 12, 28, 13);
    pickerFrom_ = place(makePicker(this), "pickerFrom", 38, 8, 86, 22,
                       QStringLiteral("Day from which the starting price is taken"));
    lblTo_ = place(new QLabel(QStringLiteral("to"), this), "lblTo", 130, 12, 12, 13);
    pickerTo_ = place(makePicker(this), "pickerTo", 146, 8, 86, 22,
                     QStringLiteral("Day from which the finishing price is taken"));
    // Each box is wide enough for its whole date in the locale's form ("17 Dec 2026").
    for (QDateEdit* picker : {pickerFrom_, pickerTo_}) {
        picker->setMinimumWidth(picker->sizeHint().width());
        picker->resize(std::max(picker->width(), picker->minimumWidth()), picker->height());
    }
    lblPeriod_ = place(new QLabel(QStringLiteral("Period"), this), "lblPeriod", 8, 42, 34, 13);
    comboPeriod_ = place(new QComboBox(this), "comboPeriod", 46, 38, 97, 22,
                        QStringLiteral("Fixed period over which price changes are calculated"));
    for (const char* text : moverPeriodTexts())
        comboPeriod_->addItem(QString::fromLatin1(text));

    lblRisers_ = place(new QLabel(QStringLiteral("Risers"), this), "lblRisers", 8, 68, 109, 13);
    lstRisers_ =
        place(makeShareList(this, "", false), "lstRisers", 8, 84, 109, 304,
              QStringLiteral("Lists shares that have risen over the specified time period"));
    lblFallers_ = place(new QLabel(QStringLiteral("Fallers"), this), "lblFallers", 124, 68, 109, 13);
    lstFallers_ =
        place(makeShareList(this, "", false), "lstFallers", 124, 84, 109, 304,
              QStringLiteral("Lists shares that have fallen over the specified time period"));

    setBuddies({{lblFrom_, pickerFrom_}, {lblTo_, pickerTo_}, {lblPeriod_, comboPeriod_},
                {lblRisers_, lstRisers_}, {lblFallers_, lstFallers_}});
    const std::pair<QWidget*, int> topics[] = {{pickerFrom_, 261},
                                               {pickerTo_, 262},
                                               {comboPeriod_, 263},
                                               {lstRisers_, 264},
                                               {lstFallers_, 265}};
    for (const auto& [control, topic] : topics)
        setHelpTopic(control, topic);
}

void MoversPage::connectHandlers() {
    connect(comboPeriod_, &QComboBox::activated, this, &MoversPage::comboPeriodChange);
    onCloseUp(pickerTo_, [this] { pickerToCloseUp(); });
    onCloseUp(pickerFrom_, [this] { pickerFromCloseUp(); });
    onListChoice(lstRisers_, [this] { lstRisersClick(); });
    onListChoice(lstFallers_, [this] { lstFallersClick(); });
    followDocument(this, document_, [this] { updateMoversLists(); },
                   [this] { autoSelectMoversItem(); });
}

void MoversPage::setStartDates(const QDate& today) {
    pickerTo_->setDate(today);
    pickerFrom_->setDate(today.addDays(-1));
    comboPeriod_->setCurrentIndex(static_cast<int>(MoverPeriod::Day));
}

void MoversPage::resizeForPageHeight(int pageControlHeight) {
    for (QListWidget* list : {lstRisers_, lstFallers_})
        list->resize(list->width(), pageControlHeight - 137);
}

void MoversPage::resizeForPageWidth(int extraWidth) {
    spreadTwoColumns(extraWidth, {lblRisers_, lstRisers_}, {lblFallers_, lstFallers_});
}

void MoversPage::updateMoversLists() {
    const int fromKey = marketDateKey(calendarDate(pickerFrom_->date()));
    const int toKey = marketDateKey(calendarDate(pickerTo_->date()));
    MoversLists movers;
    if (const auto days = moverDays(document_.store().marketDates, fromKey, toKey))
        movers = moversScan(document_.store(), document_.state().scope, *days);
    const auto fill = [this](QListWidget* list, const std::vector<Mover>& group) {
        std::vector<std::string> texts, nameSlots;
        for (const Mover& mover : group) {
            texts.push_back(moverItemText(document_.store(), mover));
            nameSlots.push_back(document_.store().shareName(mover.row));
        }
        fillItems(list, texts, nameSlots);
    };
    lblRisers_->setText(QString::fromStdString(listLabel("Risers", movers.risers.size())));
    fill(lstRisers_, movers.risers);
    lblFallers_->setText(QString::fromStdString(listLabel("Fallers", movers.fallers.size())));
    fill(lstFallers_, movers.fallers);
    autoSelectMoversItem();
}

void MoversPage::autoSelectMoversItem() {
    for (QListWidget* list : {lstRisers_, lstFallers_}) {
        int found = -1;
        for (int row = 0; row < list->count() && found < 0; ++row)
            if (itemSlot(list->item(row)) == document_.state().selectedShareName) found = row;
        selectRow(list, found);
    }
}

void MoversPage::comboPeriodChange() {
    const int index = comboPeriod_->currentIndex();
    if (index > 0) {
        const auto start =
            periodStart(calendarDate(pickerTo_->date()), static_cast<MoverPeriod>(index));
        if (start) pickerFrom_->setDate(qDate(*start));
    }
    updateMoversLists();
}

void MoversPage::pickerToCloseUp() {
    pickerTo_->setMaximumDate(QDate::currentDate());
    comboPeriodChange();
}

void MoversPage::pickerFromCloseUp() {
    if (pickerTo_->date() <= pickerFrom_->date()) pickerFrom_->setDate(pickerTo_->date().addDays(-1));
    comboPeriod_->setCurrentIndex(static_cast<int>(MoverPeriod::AsAbove));
    updateMoversLists();
}

void MoversPage::lstRisersClick() {
    takeListClick(document_, lstRisers_, lstFallers_);
}

void MoversPage::lstFallersClick() {
    takeListClick(document_, lstFallers_, lstRisers_);
}

void MoversPage::moversSheetShow() {
    autoSelectMoversItem();
}

void MoversPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) moversSheetShow();
}

} // namespace sv
