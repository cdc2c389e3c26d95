#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

namespace sv {

class ProgramDocument;

// The Risers & Fallers page: the shares in scope whose price rose or fell between two
// market days chosen with two date pickers or a fixed period, largest change first.
class MoversPage final : public QWidget {
    Q_OBJECT
  public:
    MoversPage(ProgramDocument& document, QWidget* parent = nullptr);

    // Sets the start-up days: yesterday to today, period "Day". Rebuilds nothing.
    void setStartDates(const QDate& today);

    QList<QListWidget*> shareLists() const { return {lstRisers, lstFallers}; }

    // Follows the height P of the page control.
    void resizeForPageHeight(int pageControlHeight);

    QLabel* lblFrom;
    QDateEdit* pickerFrom;
    QLabel* lblTo;
    QDateEdit* pickerTo;
    QLabel* lblPeriod;
    QComboBox* comboPeriod;
    QLabel* lblRisers;
    QListWidget* lstRisers;
    QLabel* lblFallers;
    QListWidget* lstFallers;

  public slots:
    // Rebuilds both lists and both labels from the two pickers.
    void updateMoversLists();
    // Selects the selected share in each list where it occurs.
    void autoSelectMoversItem();

    void comboPeriodChange();
    void pickerToCloseUp();
    void pickerFromCloseUp();
    void lstRisersClick();
    void lstFallersClick();
    void moversSheetShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    ProgramDocument& document_;
};

} // namespace sv
