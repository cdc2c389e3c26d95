#pragma once

#include <QWidget>

namespace sv {

// Each control that can show help carries its topic number as a dynamic property, so the
// hint mode and the help viewer find it on any widget without a central table. A shortcut
// or action may carry one too: the topic hint mode shows for its keys.
inline void setHelpTopic(QObject* control, int topic) {
    control->setProperty("helpTopic", topic);
}

// Returns the control's topic, or that of the nearest parent that has one (0 for none).
inline int helpTopic(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        const QVariant topic = widget->property("helpTopic");
        if (topic.isValid()) return topic.toInt();
    }
    return 0;
}

} // namespace sv
