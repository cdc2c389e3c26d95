#pragma once

#include "ui/place_control.h"

#include <QHash>
#include <QObject>
#include <QSpinBox>

#include <functional>

class QListWidget;

namespace sv {

class HintHost;

// Small pieces shared by the analysis pages: how their controls are placed and how the
// window's events (a list click, a spin edit change, a press in hint mode) reach a handler.

// Calls the handler when the user picks an item with the mouse or moves the current item
// with the keyboard; selections made by the program do not call it.
void onListClick(QListWidget* list, std::function<void()> handler);

// Calls the handler on every change of the spin edit's text, typed or set, including
// changes that leave its value as it was ("1" becoming "01"); not while the spin box's
// signals are blocked.
void onSpinTextChange(QSpinBox* spin, std::function<void()> handler);

// Returns the spin edit's text read as a whole number, or its minimum when the text is not
// one; a number outside the limits is returned as it is.
int spinValue(const QSpinBox* spin);

// Returns "market day" when the spin edit's text is exactly "1", else "market days".
QString marketDaysText(const QSpinBox* spin);

// Asks the hint host for a control's help when the mouse is pressed on it (or on its
// viewport or text field); the press still reaches the control.
class HintPresses final : public QObject {
  public:
    HintPresses(HintHost& host, QObject* parent);
    void watch(QWidget* control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    HintHost& host_;
    QHash<QObject*, QWidget*> controls_; // watched object -> the control it belongs to
};

} // namespace sv
