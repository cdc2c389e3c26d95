#pragma once

class QWidget;

namespace sv {

// The main window's hint mode, as the pages see it: while the "?" button is down, a click on
// a control shows that control's help topic instead of acting.
class HintHost {
public:
    virtual ~HintHost() = default;

    // Shows the control's help topic as a pop-up and returns true when hint mode is on;
    // returns false and shows nothing otherwise. Handlers stop when it returns true.
    virtual bool hintDown(QWidget* control) = 0;
};

} // namespace sv
