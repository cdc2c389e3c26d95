#pragma once

#include "ui/user_prompts.h"

#include <QStringList>

#include <optional>

namespace sv::testing {

// Answers the window's message boxes and remembers what they said.
class FakePrompts final : public UserPrompts {
  public:
    QStringList errors;
    QStringList messages;
    QStringList questions;
    Answer answer = Answer::No;
    bool yes = false; // the answer to Yes/No questions
    std::optional<QPoint> lastQuestionAt;
    QString savePath;        // the file a save dialog gives; empty for Cancel
    QStringList saveDialogs; // "title|name|filter|suffix" of each save dialog shown
    void showError(QWidget*, const QString& text) override { errors.append(text); }
    void showMessage(QWidget*, const QString& text) override { messages.append(text); }
    Answer askYesNoCancel(QWidget*, const QString& text) override {
        questions.append(text);
        return answer;
    }
    bool askYesNo(QWidget*, const QString& text, std::optional<QPoint> at) override {
        questions.append(text);
        lastQuestionAt = at;
        return yes;
    }
    int choice = -1; // the button a choice box answers with
    int askChoice(QWidget*, const QString& text, const QStringList& buttons) override {
        errors.append(text);
        choices.append(buttons);
        return choice;
    }
    QStringList choices; // the buttons of each choice box shown
    QString askSaveFile(QWidget*, const QString& title, const QString& name, const QString& filter,
                        const QString& suffix) override {
        saveDialogs.append(title + "|" + name + "|" + filter + "|" + suffix);
        return savePath;
    }
};

} // namespace sv::testing
