#pragma once

#include <QObject>

#include <functional>

namespace sv {

// Watches controls whose click has no action of its own: while hint mode is on, pressing
// the mouse on one of them asks for its help. The press still reaches the control, so a
// spin box or list keeps working as usual.
class HintMode final : public QObject {
    Q_OBJECT
public:
    using HelpRequest = std::function<void(QWidget*)>;
    HintMode(std::function<bool()> active, HelpRequest request, QObject* parent);

    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> active_;
    HelpRequest request_;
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
