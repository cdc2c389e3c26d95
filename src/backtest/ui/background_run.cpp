#include "background_run.h"

#include "ui/qt_text.h"

#include <QThread>
#include <QTimer>

namespace sv {

namespace {

// How often the window hears of the work: often enough to follow it with the eye.
constexpr int TickMilliseconds = 100;

} // namespace

void RunProgress::reset() {
    report(0, 0, {});
    cancelled_ = false;
}

void RunProgress::report(int done, int total, std::string name) {
    const std::lock_guard lock(mutex_);
    now_.done = done;
    now_.total = total;
    now_.name = std::move(name);
}

RunProgress::Snapshot RunProgress::snapshot() const {
    const std::lock_guard lock(mutex_);
    return now_;
}

BackgroundRun::BackgroundRun(QObject* parent) : QObject(parent), ticker_(new QTimer(this)) {
    ticker_->setInterval(TickMilliseconds);
    connect(ticker_, &QTimer::timeout, this, [this] {
        const RunProgress::Snapshot now = progress_.snapshot();
        emit progressed(now.done, now.total, fromCp1252(now.name));
    });
}

BackgroundRun::~BackgroundRun() {
    if (!thread_) return;
    progress_.cancel();
    thread_->wait();
    delete thread_;
}

void BackgroundRun::start(Work work) {
    if (thread_) return;
    progress_.reset();
    thread_ = QThread::create([this, work = std::move(work)] { work(progress_); });
    // QThread::finished comes from the worker thread; collecting is queued to this one, and
    // a notice that arrives after waitFor collected this run (or for an earlier run) is stale.
    const quint64 run = ++runs_;
    connect(
        thread_, &QThread::finished, this,
        [this, run] {
            if (run == runs_) collect();
        },
        Qt::QueuedConnection);
    thread_->start();
    ticker_->start();
}

void BackgroundRun::cancel() {
    progress_.cancel();
}

bool BackgroundRun::waitFor(int milliseconds) {
    if (!thread_ || !thread_->wait(QDeadlineTimer(milliseconds))) return false;
    collect();
    return true;
}

void BackgroundRun::collect() {
    if (!thread_) return;
    // finished is emitted just before the thread ends: wait for its very end.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    ticker_->stop();
    emit finished();
}

} // namespace sv
