#pragma once

#include <QPoint>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace sv {

// Places the control `shift` pixels right of its design left edge and `grow` pixels wider than
// its design width, keeping its top and height. The design left edge and width are taken the
// first time: the pages' height rules only ever move controls up and down, so until then they
// are where the page created them.
inline void shiftAndGrow(QWidget* control, int shift, int grow) {
    const char* const key = "designLeftAndWidth";
    QVariant design = control->property(key);
    if (!design.isValid()) {
        design = QPoint(control->x(), control->width());
        control->setProperty(key, design);
    }
    const QPoint leftAndWidth = design.toPoint();
    control->setGeometry(leftAndWidth.x() + shift, control->y(), leftAndWidth.y() + grow,
                         control->height());
}

// Shares a page's extra width between two columns of lists side by side: the left column's
// controls grow by half of it, the right column's move right by that half and grow by the
// rest. `moved` controls of the right column only move.
inline void spreadTwoColumns(int extraWidth, std::initializer_list<QWidget*> left,
                             std::initializer_list<QWidget*> right,
                             std::initializer_list<QWidget*> moved = {}) {
    const int half = extraWidth / 2;
    for (QWidget* control : left)
        shiftAndGrow(control, 0, half);
    for (QWidget* control : right)
        shiftAndGrow(control, half, extraWidth - half);
    for (QWidget* control : moved)
        shiftAndGrow(control, half, 0);
}

} // namespace sv
