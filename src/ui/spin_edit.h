#pragma once

#include <QSpinBox>

#include <optional>

namespace sv {

// Returns the spin box's text as a whole number when it is one within the box's limits;
// nothing while the user is typing something else. Change handlers act only on a value.
std::optional<int> processSpinEdit(const QSpinBox* spin);

// Returns a spin box as the window's spin edits behave: plain whole numbers, no grouping,
// the given limits and value, and the width given in pixels.
QSpinBox* makeSpinEdit(QWidget* parent, const char* name, int low, int high, int value);

} // namespace sv
