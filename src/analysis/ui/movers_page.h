#pragma once

#include "ui/share_list.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QWidget>

namespace sv {

class PageRebuild;
class ProgramDocument;

// The Risers & Fallers page: the shares in scope whose price rose or fell between two
// market days chosen with two date pickers or a fixed period, largest change first.
class MoversPage final : public QWidget {
    Q_OBJECT
  public:
    MoversPage(ProgramDocument& document, QWidget* parent = nullptr);

    // Sets the start-up days: yesterday to today, period "Day". Rebuilds nothing.
    void setStartDates(const QDate& today);

    QList<ShareList*> shareLists() const { return {risersList_, fallersList_}; }

    // Follows the height P of the page control.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The controls, for the tests and the help screenshots.
    QDateEdit* fromPicker() const { return fromPicker_; }
    QDateEdit* toPicker() const { return toPicker_; }
    QComboBox* periodBox() const { return periodBox_; }
    QLabel* risersLabel() const { return risersLabel_; }
    ShareList* risersList() const { return risersList_; }
    QLabel* fallersLabel() const { return fallersLabel_; }
    ShareList* fallersList() const { return fallersList_; }

  public slots:
    // Rebuilds both lists and both labels from the two pickers.
    void updateMoversLists();
    // Selects the selected share in each list where it occurs.
    void autoSelectMoversItem();

    void onPeriodChanged();
    void onToPicked();
    void onFromPicked();
    void onRisersClicked();
    void onFallersClicked();
    void onPageShown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    ProgramDocument& document_;
    PageRebuild* rebuild_ = nullptr; // updateMoversLists, now or when the page is shown

    QLabel* fromLabel_ = nullptr;
    QDateEdit* fromPicker_ = nullptr;
    QLabel* toLabel_ = nullptr;
    QDateEdit* toPicker_ = nullptr;
    QLabel* periodLabel_ = nullptr;
    QComboBox* periodBox_ = nullptr;
    QLabel* risersLabel_ = nullptr;
    ShareList* risersList_ = nullptr;
    QLabel* fallersLabel_ = nullptr;
    ShareList* fallersList_ = nullptr;
};

} // namespace sv
