#include "hint_mode.h"

#include "help_topic.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

void HintMode::setRule(QObject* control, Press rule) {
    control->setProperty("hintPress", static_cast<int>(rule));
}

void HintMode::show(int topic, QWidget* control, bool full) {
    show_(topic, control, full);
    emit helpShown(topic, control, full);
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
    if (delivering_) return false;
    if (type == QEvent::Shortcut)
        return active_() && belongsToWindow(watched) && shortcutInHintMode(watched);
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::KeyPress &&
        type != QEvent::KeyRelease && type != QEvent::ContextMenu)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != window_) return false;
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        return active_() && keyInHintMode(target, static_cast<QKeyEvent*>(event));
    if (type == QEvent::ContextMenu)
        return active_() && contextMenuInHintMode(target, static_cast<QContextMenuEvent*>(event));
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
    case Press::FullTopic: {
        const QPoint at =
            control->mapFrom(target, static_cast<QMouseEvent*>(event)->position().toPoint());
        show(fullTopic_ ? fullTopic_(control, at) : helpTopic(control), control, true);
        return false;
    }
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

// A QShortcut's or QAction's owner may be a pop-up menu, itself a window: its parent counts.
bool HintMode::belongsToWindow(QObject* object) const {
    for (; object; object = object->parent())
        if (auto* widget = qobject_cast<QWidget*>(object); widget && !qobject_cast<QMenu*>(widget))
            return widget->window() == window_;
    return false;
}

// A mnemonic (sent to its button, or to a label that passes it to its buddy) or a shortcut
// of a QShortcut or QAction: the topic instead of the command, unless the rule lets it act
// (a mnemonic that only moves the focus acts too, with the topic shown).
bool HintMode::shortcutInHintMode(QObject* watched) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (auto* label = qobject_cast<QLabel*>(target); label && label->buddy())
        target = label->buddy();
    if (!target) {
        const QVariant rule = watched->property("hintPress");
        if (rule.isValid() && static_cast<Press>(rule.toInt()) == Press::Ignore) return false;
        QWidget* focus = QApplication::focusWidget();
        QWidget* control = controlFor(focus && focus->window() == window_ ? focus : window_);
        const QVariant topic = watched->property("helpTopic");
        show(topic.isValid() ? topic.toInt() : helpTopic(control), control, false);
        return true;
    }
    QWidget* control = controlFor(target);
    const Press rule = ruleOf(control);
    if (rule == Press::Ignore) return false;
    show(helpTopic(control), control, false);
    return rule == Press::HelpOnly || rule == Press::HelpAndState;
}

namespace {

// Keys that act on a control rather than move within it: a button's Space and Enter, a
// list's Delete, and the command keys held with Ctrl or Alt (Ctrl+C in the portfolio grid).
// On a tick box or option button every key but Tab acts (arrows click the next option).
bool isActivationKey(const QKeyEvent* event, const QWidget* control) {
    switch (event->key()) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return true;
    default:
        return qobject_cast<const QAbstractButton*>(control) ||
               (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
                   0;
    }
}

// Typing in a field only edits its text; Enter takes the text (a portfolio's new name, a
// length, a corrected price) and Delete on a combo box's whole text deletes what it names.
bool commitsField(const QKeyEvent* event, const QWidget* control) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Delete:
        return qobject_cast<const QComboBox*>(control) != nullptr;
    default:
        return false;
    }
}

} // namespace

// A key goes first to the focused control, then to its parents when it ignores it: only the
// focused control's rule counts. Fields that take typing (and the tabs) keep their editing keys; a
// command control shows its topic for the keys that would act, and a list or tick box
// moves as usual while its handler is not told, as with a click.
bool HintMode::keyInHintMode(QWidget* target, QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (target != (focus ? focus : window_)) return false;
    QWidget* control = controlFor(target);
    const Press rule = ruleOf(control);
    if (rule == Press::HelpAndAct && commitsField(event, control)) {
        if (event->type() == QEvent::KeyPress && !event->isAutoRepeat())
            show(helpTopic(control), control, false);
        return true;
    }
    if (rule != Press::HelpOnly && rule != Press::HelpAndState) return false;
    if (isActivationKey(event, control)) {
        if (event->type() == QEvent::KeyPress && !event->isAutoRepeat())
            show(helpTopic(control), control, false);
        return true;
    }
    return rule == Press::HelpAndState && deliverQuietly(target, control, event);
}

// A context menu holds commands: a right click has shown the topic with its press already;
// the menu key shows it here. Fields keep their editing menus.
bool HintMode::contextMenuInHintMode(QWidget* target, QContextMenuEvent* event) {
    QWidget* control = controlFor(target);
    const Press rule = ruleOf(control);
    if (rule == Press::Ignore || rule == Press::HelpAndAct) return false;
    QWidget* focus = QApplication::focusWidget();
    if (event->reason() != QContextMenuEvent::Mouse && target == (focus ? focus : window_))
        show(helpTopic(control), control, false);
    event->accept();
    return true;
}

bool TooltipBlocker::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) return true;
    return QObject::eventFilter(watched, event);
}

} // namespace sv
