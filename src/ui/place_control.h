#pragma once

#include <QLabel>
#include <QString>

#include <QWidget>
#include <initializer_list>
#include <utility>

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

// Makes each label the buddy of the field it names, so that screen readers name the field
// by its label.
inline void setBuddies(std::initializer_list<std::pair<QLabel*, QWidget*>> pairs) {
    for (const auto& [label, field] : pairs)
        label->setBuddy(field);
}

} // namespace sv
