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
};

} // namespace sv::testing
