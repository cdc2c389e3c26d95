#pragma once

#include "ui/hint_host.h"

#include <vector>

class QWidget;

namespace sv::testing {

// Hint mode as the main window offers it, switched by the test; remembers what was asked.
class FakeHints final : public HintHost {
public:
    bool on = false;
    std::vector<QWidget*> asked;

    bool hintDown(QWidget* control) override {
        if (!on) return false;
        asked.push_back(control);
        return true;
    }
};

} // namespace sv::testing
