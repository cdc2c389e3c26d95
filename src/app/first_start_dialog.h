#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace sv {

// The greeting of a first start in a folder without a prices file: what Stockvane needs,
// and the ways to go on. Escape or the close box count as Quit.
class FirstStartDialog final : public QDialog {
    Q_OBJECT
  public:
    enum class Choice { Import, CreateDemo, ChooseFolder, Quit };

    explicit FirstStartDialog(const QString& folder, QWidget* parent = nullptr);

    Choice choice() const { return choice_; }

    QLabel* welcomeLabel;
    QLabel* textLabel;
    QPushButton* importButton;
    QPushButton* demoButton;
    QPushButton* chooseFolderButton;
    QPushButton* quitButton;

  private:
    QPushButton* choiceButton(const QString& caption, const char* name, Choice choice);

    Choice choice_ = Choice::Quit;
};

} // namespace sv
