#pragma once

#include <QString>

class QWidget;

namespace sv {

// The message boxes of the main window behind one seam, so tests can answer them.
class UserPrompts {
public:
    enum class Answer { Yes, No, Cancel };
    virtual ~UserPrompts() = default;
    // A modal error box with an OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A confirmation box with Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
};

// Returns the prompts that show real message boxes.
UserPrompts& messageBoxPrompts();

} // namespace sv
