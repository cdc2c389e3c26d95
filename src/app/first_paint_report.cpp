#include "first_paint_report.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace sv {

namespace {

QElapsedTimer clock;
bool reporting = false;

double elapsedMs() {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Catches the window's first paint event. The report is queued from it, so it runs once the
// paint of the whole window (its controls are painted right after it) has been flushed.
class FirstPaintWatch final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || watched != parent()) return false;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            std::fprintf(stderr, "first paint: %.1f ms\n", elapsedMs());
            // Queued after the work the first paint itself deferred.
            QTimer::singleShot(0, this, [] {
                std::fprintf(stderr, "start-up done: %.1f ms\n", elapsedMs());
                std::fflush(stderr);
                QCoreApplication::exit(0);
            });
        });
        return false;
    }
};

} // namespace

void startUpClock() {
    clock.start();
    reporting = qEnvironmentVariable("STOCKVANE_REPORT_FIRST_PAINT") == QLatin1String("1");
}

void markStartUp(const char* step) {
    if (reporting) std::fprintf(stderr, "%.1f ms: %s\n", elapsedMs(), step);
}

void reportFirstPaint(QWidget* window) {
    if (!reporting) return;
    window->installEventFilter(new FirstPaintWatch(window));
}

} // namespace sv
