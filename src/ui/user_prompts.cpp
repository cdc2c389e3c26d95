/*
 * Asks the user through modal Qt dialogs, the message boxes titled with the application's display
 * name and the file dialog with the caller's title. Each call returns only when its dialog is
 * closed. A dismissed yes-or-no question comes back as Cancel where that is offered and else as
 * No, a dismissed file dialog as an empty name.
 */
#include "user_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace sv {

namespace {

class MessageBoxPrompts final : public UserPrompts {
  public:
    void showError(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), text,
                              QMessageBox::Ok);
    }
    void showMessage(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Ok);
    }
    Answer askYesNoCancel(QWidget* parent, const QString& text) override {
        const auto button =
            QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (button == QMessageBox::Yes) return Answer::Yes;
        if (button == QMessageBox::No) return Answer::No;
        // Closing the box or pressing Escape ends here too, as Cancel is its escape button.
        return Answer::Cancel;
    }
    bool askYesNo(QWidget* parent, const QString& text, std::optional<QPoint> at) override {
        QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setEscapeButton(QMessageBox::No);
        // Moved before exec, which does not return until the box is closed.
        if (at) box.move(*at);
        return box.exec() == QMessageBox::Yes;
    }
    int askChoice(QWidget* parent, const QString& text, const QStringList& buttons) override {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text,
                        QMessageBox::NoButton, parent);
        QList<QAbstractButton*> added;
        for (const QString& caption : buttons)
            added.append(box.addButton(caption, QMessageBox::AcceptRole));
        box.exec();
        // The buttons share one role, so the clicked one is told by its place: the second caption
        // gives 1, and a box closed with no button clicked gives -1.
        return static_cast<int>(added.indexOf(box.clickedButton()));
    }
    QString askSaveFile(QWidget* parent, const QString& title, const QString& name,
                        const QString& filter, const QString& suffix) override {
        QFileDialog dialog(parent, title, name, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        dialog.setOption(QFileDialog::ReadOnly, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }
};

} // namespace

UserPrompts& messageBoxPrompts() {
    // Made at the first call and kept to the program's end, so callers may hold the reference.
    static MessageBoxPrompts prompts;
    return prompts;
}

} // namespace sv
