#include "hint_mode.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace sv {

HintMode::HintMode(std::function<bool()> active, HelpRequest request, QObject* parent)
    : QObject(parent), active_(std::move(active)), request_(std::move(request)) {}

void HintMode::watch(QWidget* control) {
    control->installEventFilter(this);
    // Spin boxes and combo boxes take the press in their inner editor.
    if (qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QComboBox*>(control))
        for (QWidget* child : control->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool HintMode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && active_()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The help belongs to the watched control, not to its inner editor.
        while (widget && !widget->property("helpTopic").isValid() && widget->parentWidget())
            widget = widget->parentWidget();
        if (widget) request_(widget);
    }
    return false;
}

bool TooltipBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace sv
