#include "hint_mode.h"

#include "help_topic.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

#include <optional>

namespace sv {

HintMode::HintMode(QWidget* window, std::function<bool()> active, ShowTopic show)
    : QObject(window), window_(window), active_(std::move(active)), show_(std::move(show)) {
    QCoreApplication::instance()->installEventFilter(this);
}

void HintMode::setRule(QWidget* control, Press rule) {
    control->setProperty("hintPress", static_cast<int>(rule));
}

void HintMode::show(int topic, QWidget* control, bool full) {
    show_(topic, control, full);
    emit helpShown(topic, control, full);
}

bool HintMode::hintDown(QWidget* control) {
    if (!active_()) return false;
    show(helpTopic(control), control, false);
    return true;
}

// The control a press belongs to: the nearest widget up from the one pressed that is in the
// table or carries a help topic (a list's viewport stands for the list, a spin edit's text
// field for the spin edit, a label for the page it sits on).
QWidget* HintMode::controlFor(QWidget* target) const {
    for (QWidget* widget = target; widget; widget = widget->parentWidget()) {
        if (widget->property("hintPress").isValid() || widget->property("helpTopic").isValid())
            return widget;
        if (widget == window_) break;
    }
    return window_;
}

HintMode::Press HintMode::ruleOf(QWidget* control) const {
    if (const QVariant rule = control->property("hintPress"); rule.isValid())
        return static_cast<Press>(rule.toInt());
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
        return Press::HelpAndState;
    if (qobject_cast<QAbstractButton*>(control)) return Press::HelpOnly;
    if (qobject_cast<QAbstractItemView*>(control)) return Press::HelpAndState;
    if (qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QComboBox*>(control) ||
        qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
        qobject_cast<QTextEdit*>(control))
        return Press::HelpAndAct;
    return Press::HelpOnly;
}

bool HintMode::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (delivering_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
                        type != QEvent::MouseButtonRelease))
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != window_) return false;
    if (type != QEvent::MouseButtonRelease) return active_() && pressInHintMode(target, event);
    if (!releaseOf_) return false;
    QWidget* control = releaseOf_;
    releaseOf_ = nullptr;
    const Press rule = ruleOf(control);
    if (rule == Press::HelpOnly) return true;
    return rule == Press::HelpAndState && deliverQuietly(target, control, event);
}

bool HintMode::pressInHintMode(QWidget* target, QEvent* event) {
    // A press a widget ignores travels on to its parents: help is shown once per press.
    const quint64 stamp = static_cast<QMouseEvent*>(event)->timestamp();
    if (lastPress_ == stamp) return false;
    lastPress_ = stamp;

    QWidget* control = controlFor(target);
    const Press rule = ruleOf(control);
    switch (rule) {
    case Press::Ignore:
        return false;
    case Press::FullTopic:
        show(fullTopic_ ? fullTopic_() : helpTopic(control), control, true);
        return false;
    case Press::HelpAndAct:
        show(helpTopic(control), control, false);
        return false;
    case Press::HelpOnly:
        show(helpTopic(control), control, false);
        releaseOf_ = control;
        event->accept();
        return true;
    case Press::HelpAndState:
        show(helpTopic(control), control, false);
        releaseOf_ = control;
        return deliverQuietly(target, control, event);
    }
    return false;
}

// Lets the control take the press as usual while nothing it emits reaches a handler.
bool HintMode::deliverQuietly(QWidget* target, QWidget* control, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(control);
    auto* button = qobject_cast<QAbstractButton*>(control);
    const bool wasChecked = button && button->isChecked();
    std::optional<QSignalBlocker> blockControl(control);
    std::optional<QSignalBlocker> blockSelection;
    if (view && view->selectionModel()) blockSelection.emplace(view->selectionModel());
    delivering_ = true;
    QCoreApplication::sendEvent(target, event);
    delivering_ = false;
    blockControl.reset();
    if (view) view->viewport()->update();
    // A tick is state that views follow through toggled; only clicked belongs to a handler.
    if (button && button->isChecked() != wasChecked) emit button->toggled(button->isChecked());
    return true;
}

bool TooltipBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace sv
