#pragma once

#include <QString>
#include <QWidget>

namespace sv {

// Places the control at its design position and size, names it and gives it its hint.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height,
               const QString& hint = QString()) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    if (!hint.isEmpty()) control->setToolTip(hint);
    return control;
}

} // namespace sv
