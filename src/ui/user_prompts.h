#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace sv {

// The message boxes of the window and its pages behind one seam, so tests can answer them.
class UserPrompts {
  public:
    enum class Answer { Yes, No, Cancel };
    virtual ~UserPrompts() = default;
    // A modal error box with an OK button.
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // A plain message box with an OK button.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A confirmation box with Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& text) = 0;
    // A confirmation box with Yes and No, its top-left corner at the screen position when one
    // is given; closing the box counts as No.
    virtual bool askYesNo(QWidget* parent, const QString& text,
                          std::optional<QPoint> at = std::nullopt) = 0;
    // A message box with the text and one button per caption; returns the index of the
    // button pressed, or -1 when the box was closed.
    virtual int askChoice(QWidget* parent, const QString& text, const QStringList& buttons) = 0;
    // A save dialog with the title, the file name it starts from, one filter ("csv (*.csv)")
    // and the suffix added to a name typed without one; it asks before replacing a file.
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString askSaveFile(QWidget* parent, const QString& title, const QString& name,
                                const QString& filter, const QString& suffix) = 0;
};

// Returns the prompts that show real message boxes.
UserPrompts& messageBoxPrompts();

} // namespace sv
