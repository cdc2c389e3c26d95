#pragma once

#include "ui/hint_mode.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace sv::testing {

// The program's hint mode over a test's window, switched by the test; remembers the
// controls whose help was shown.
class FakeHints final {
  public:
    explicit FakeHints(QWidget* window)
        : mode_(new HintMode(
              window, [this] { return on; },
              [this](int, QWidget* control, bool) { asked.push_back(control); })) {}
    ~FakeHints() { delete mode_; } // the window may go first: then it took the mode along

    bool on = false;
    std::vector<QWidget*> asked;

  private:
    QPointer<HintMode> mode_;
};

} // namespace sv::testing
