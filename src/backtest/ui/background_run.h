#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

class QThread;
class QTimer;

namespace sv {

// What a computation on the worker thread reports, and the one thing it is told: to stop.
// Both sides may use it at any time.
class RunProgress final {
  public:
    struct Snapshot {
        int done = 0;
        int total = 0;
        std::string name; // Windows-1252: the item being worked on (a share's name slot)
    };

    // Clears what an earlier computation reported and asked.
    void reset();
    void report(int done, int total, std::string name);
    Snapshot snapshot() const;
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

  private:
    mutable std::mutex mutex_;
    Snapshot now_;
    std::atomic<bool> cancelled_{false};
};

// Runs one computation of the backtester on a worker thread, so that the window keeps
// painting and takes Cancel while it runs. The work reads only what it was given (copies of
// the store and settings), so nothing the user does meanwhile can change it under it.
class BackgroundRun final : public QObject {
    Q_OBJECT
  public:
    using Work = std::function<void(RunProgress& progress)>;

    explicit BackgroundRun(QObject* parent = nullptr);
    // Cancels a computation still running and waits for it.
    ~BackgroundRun() override;

    // Starts the work; one at a time.
    void start(Work work);
    bool isRunning() const { return thread_ != nullptr; }
    void cancel();
    // Blocks the GUI thread up to the time for the work to end; when it has, finished is
    // emitted before this returns true.
    bool waitFor(int milliseconds);
    RunProgress::Snapshot snapshot() const { return progress_.snapshot(); }

  signals:
    // Every 100 ms while the work runs, with what it last reported.
    void progressed(int done, int total, const QString& name);
    // The work has ended (finished or cancelled); on the GUI thread, once per start.
    void finished();

  private:
    void collect();

    QThread* thread_ = nullptr;
    quint64 runs_ = 0;
    QTimer* ticker_;
    RunProgress progress_;
};

} // namespace sv
