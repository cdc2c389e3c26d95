// The Update command and the main window's part in a price update.
#include "main_window.h"

#include "store/packed.h"
#include "update/ui/proxy_dialog.h"
#include "update/ui/proxy_settings.h"
#include "update/ui/update_progress_dialog.h"

#include <QDate>
#include <QMouseEvent>

namespace sv {

namespace {

// True when a market day after the latest stored one can have closed by today.
bool newDayPossible(PackedDate latest, const QDate& today) {
    const DateParts parts = unpackDate(latest);
    const QDate latestDate(parts.yearField + MarketYearBase, parts.month, parts.day);
    return !latestDate.isValid() || today > latestDate;
}

} // namespace

void TForm1::btnUpdateClick() {
    if (!newDayPossible(document_->store().marketDates[DayCount - 1], QDate::currentDate())) {
        prompts_.showError(this, "Your prices are already up-to-date.");
        return;
    }
    auto* dialog = new UpdateProgressDialog(*this, this);
    dialog->downloadPrices(document_->store(), QUrl(priceServerAddress()), defaultKeyFolder());
}

void TForm1::takeUpdatedStore(PriceStore&& store) { document_->replaceStore(std::move(store)); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == btnHelp_ && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::AltModifier)) {
            openProxyDialog();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::openProxyDialog() {
    new TfrmProxy(defaultKeyFolder(),
                  [this](QWidget* parent, const QString& text) { prompts_.showError(parent, text); },
                  this);
}

} // namespace sv
