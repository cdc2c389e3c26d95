#include "update_progress_dialog.h"

#include "price_download.h"

#include "store/packed.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <climits>

namespace sv {

UpdateProgressDialog::UpdateProgressDialog(UpdateHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
    setObjectName("UpdateProgressDialog");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::WindowModal);

    messageLabel = new QLabel("Attempting to contact server", this);
    messageLabel->setObjectName("messageLabel");
    messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    messageLabel->setWordWrap(true);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);
    cancelButton = new QPushButton("&Cancel", this);
    cancelButton->setObjectName("cancelButton");
    connect(cancelButton, &QPushButton::clicked, this, &UpdateProgressDialog::onCancelClicked);
    layOut();
    if (parent) move(parent->geometry().center() - rect().center());
}

// Places the controls at their design places (a 196 x 149 dialog with a 177 x 57 text area)
// and lets the dialog grow where that is too small: wider for its title (the window manager
// adds the program's name) and for a word that cannot wrap (a file's path), taller for a
// long message. Once the update has ended the bar is hidden and the text takes its place.
void UpdateProgressDialog::layOut() {
    const QString title =
        windowTitle().isEmpty() ? QString() : windowTitle() + QStringLiteral(" \u2014 Stockvane");
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth =
        QFontMetrics(titleFont).horizontalAdvance(title) + 100; // icon, close box
    int longestWord = 0;
    for (const QString& word :
         messageLabel->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        longestWord = std::max(longestWord, messageLabel->fontMetrics().horizontalAdvance(word));
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const int widest = screen ? screen->availableGeometry().width() * 2 / 3 : 640;
    const int width =
        std::clamp(std::max({196, titleWidth, longestWord + 19}), 196, std::max(196, widest));
    const int textWidth = width - 19;
    const int barHeight = progressBar->isHidden() ? 0 : 16;
    const int textHeight =
        std::max(progressBar->isHidden() ? 80 : 57, messageLabel->heightForWidth(textWidth));
    messageLabel->setGeometry(10, 12, textWidth, textHeight);
    progressBar->setGeometry(10, 12 + textHeight + 7, textWidth, 16);
    const int buttonTop = 12 + textHeight + 7 + barHeight + 16 - (progressBar->isHidden() ? 7 : 0);
    cancelButton->setGeometry((width - 75) / 2, buttonTop, 75, 25);
    const QPoint centre = geometry().center();
    setFixedSize(width, buttonTop + 25 + 16);
    if (isVisible()) move(pos() + centre - geometry().center());
}

UpdateProgressDialog::~UpdateProgressDialog() {
    // Every close has stopped the thread, or its last step (the summary or a message) has
    // run and it asks for nothing more: waiting cannot block on a step.
    if (downloadThread_) {
        downloadThread_->wait();
        delete downloadThread_;
    }
}

void UpdateProgressDialog::downloadPrices(const PriceStore& store, const QUrl& server,
                                          const std::filesystem::path& keyFolder) {
    setWindowTitle("Updating prices");
    layOut();
    downloadThread_ = new PriceDownload(store, server, keyFolder, this);
    connect(downloadThread_, &QThread::finished, this, [this] {
        downloadThread_->deleteLater();
        downloadThread_ = nullptr;
    });
    downloadThread_->start();
    show();
}

void UpdateProgressDialog::receiveBegin(qint64 expectedBytes) {
    // An answer of unknown length shows a busy bar until it is complete.
    progressBar->setRange(0, static_cast<int>(std::clamp<qint64>(expectedBytes, 0, INT_MAX)));
    progressBar->setValue(0);
    messageLabel->setText("Receiving prices");
}

void UpdateProgressDialog::receiveProgress(qint64 receivedBytes) {
    if (progressBar->maximum() > 0)
        progressBar->setValue(
            static_cast<int>(std::min<qint64>(receivedBytes, progressBar->maximum())));
}

void UpdateProgressDialog::showUpdateMessage(const QString& message) {
    messageLabel->setText(message);
    layOut();
}

void UpdateProgressDialog::setBlockProgress(int dayCount) {
    progressBar->setRange(0, dayCount);
    progressBar->setValue(0);
}

void UpdateProgressDialog::stepBlockProgress() {
    progressBar->setValue(progressBar->value() + 1);
}

// The update has ended: a bar would only go on moving (an answer of unknown length) or stand
// full over a message that nothing came.
void UpdateProgressDialog::showCloseButton() {
    cancelButton->setText("&Close");
    progressBar->hide();
    layOut();
}

void UpdateProgressDialog::finishUpdate(PriceStore&& store, const UpdateSummary& summary) {
    if (cancelling_) return;
    // The window takes the store and rebuilds its lists before the summary shows.
    host_.takeUpdatedStore(std::move(store));
    showCloseButton();
    showUpdateMessage(summaryText(summary));
}

QString UpdateProgressDialog::summaryText(const UpdateSummary& summary) {
    const QString latest = QString::fromStdString(dateText(summary.latestDate));
    QString text = summary.daysAdded == 1
                       ? tr("1 market day added, up to %1.").arg(latest)
                       : tr("%1 market days added, up to %2.").arg(summary.daysAdded).arg(latest);
    text += '\n' + tr("New issues: %1.").arg(summary.newIssues);
    if (summary.returnedShares > 0)
        text += ' ' + tr("Back on the market: %1.").arg(summary.returnedShares);
    text += ' ' + tr("Left the market: %1.").arg(summary.leftShares);
    return text;
}

void UpdateProgressDialog::onCancelClicked() {
    close();
}

void UpdateProgressDialog::reject() {
    close();
}

void UpdateProgressDialog::closeEvent(QCloseEvent* event) {
    // Closing by the window's close box does what the button does.
    stopThread();
    event->accept();
}

// Stops a running download and waits for it while still serving the steps it asks for.
void UpdateProgressDialog::stopThread() {
    if (!downloadThread_ || downloadThread_->isFinished()) return;
    cancelling_ = true;
    QEventLoop loop;
    connect(downloadThread_, &QThread::finished, &loop, &QEventLoop::quit);
    downloadThread_->requestCancel();
    // A step the thread asked for before this click may already wait in the queue behind it,
    // and a nested loop only wakes for events posted after it starts: serve it here.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!downloadThread_->isFinished()) loop.exec();
}

} // namespace sv
