#pragma once

class QWidget;

namespace sv {

// Start-up measurement, on only when STOCKVANE_REPORT_FIRST_PAINT=1 is in the environment
// (read once, by startUpClock()). Times are milliseconds since startUpClock() was called,
// first thing in main; the time before main (loading the program and its libraries) is not
// in them, so a caller timing the whole start measures from its own launch of the process.

// Starts the clock and reads the environment; call first thing in main.
void startUpClock();

// Prints "<ms> ms: <step>" to stderr when reporting is on.
void markStartUp(const char* step);

// When reporting is on, watches the window: after its first paint prints
// "first paint: <ms> ms", once the work queued behind that paint has run prints
// "start-up done: <ms> ms", and ends the event loop.
void reportFirstPaint(QWidget* window);

} // namespace sv
