#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;
class QWidget;

namespace sv {

// The window's hint mode in one place. While it is on, a mouse press on a control of the
// window shows that control's help topic (the nearest topic up its parents), and what the
// press does besides follows one table:
// - HelpOnly: nothing else (command buttons, the graph, backgrounds);
// - HelpAndState: the control's state changes as usual (a tick, an option, a list's
//   selection) but its handler is not told (a tick still reports toggled, which views that
//   show the state follow; handlers act on clicked);
// - HelpAndAct: the press acts as usual, handler included (text fields, spin edits, drop-down
//   lists, and the lists whose click still acts in hint mode);
// - FullTopic: the active page's topic opens in the help window and the press acts (the
//   page tabs);
// - Ignore: no help, the press acts (the hint button itself, the Help button).
// A control's rule is kept on the control itself, beside its help topic, by whoever creates
// it; controls without one follow their kind.
// The keyboard reaches the same commands, so it follows the same table: a mnemonic, a
// shortcut (a QShortcut or a QAction's, which may carry a rule and topic too), Space or
// Enter on a focused control, and a context menu show the topic instead of acting, unless
// the control's rule lets it act.
class HintMode final : public QObject {
    Q_OBJECT
  public:
    enum class Press { Ignore, HelpOnly, HelpAndState, HelpAndAct, FullTopic };
    // Shows a topic: as a pop-up over the control, or (full) in the help window.
    using ShowTopic = std::function<void(int topic, QWidget* control, bool full)>;

    HintMode(QWidget* window, std::function<bool()> active, ShowTopic show);

    // Sets the rule of a control, or of a QShortcut or QAction (Ignore lets it act).
    static void setRule(QObject* control, Press rule);
    // The topic a full-topic press opens, from the control and the point pressed in it (the
    // tab under it); without one, the control's own.
    using FullTopic = std::function<int(QWidget* control, QPoint at)>;
    void setFullTopic(FullTopic topic) { fullTopic_ = std::move(topic); }

  signals:
    // A topic was shown for the control (full: in the help window).
    void helpShown(int topic, QWidget* control, bool full);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show(int topic, QWidget* control, bool full);
    QWidget* controlFor(QWidget* target) const;
    Press ruleOf(QWidget* control) const;
    bool pressInHintMode(QWidget* target, QEvent* event);
    bool deliverQuietly(QWidget* target, QWidget* control, QEvent* event);
    bool shortcutInHintMode(QObject* watched);
    bool keyInHintMode(QWidget* target, QKeyEvent* event);
    bool contextMenuInHintMode(QWidget* target, QContextMenuEvent* event);
    bool belongsToWindow(QObject* object) const;

    QWidget* window_;
    std::function<bool()> active_;
    ShowTopic show_;
    FullTopic fullTopic_;
    QPointer<QWidget> releaseOf_; // the control whose press this filter took, until release
    bool delivering_ = false;
    quint64 lastPress_ = 0; // timestamp of the last press shown, which may travel to parents
};

// Swallows every tooltip of the application: the controls keep their hint texts, but the
// program shows them only through its hint mode.
class TooltipBlocker final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace sv
