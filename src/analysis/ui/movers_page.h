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

    QList<QListWidget*> shareLists() const { return {lstRisers_, lstFallers_}; }

    // Follows the height P of the page control.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The controls, for the tests and the help screenshots.
    QLabel* lblFrom() const { return lblFrom_; }
    QDateEdit* pickerFrom() const { return pickerFrom_; }
    QLabel* lblTo() const { return lblTo_; }
    QDateEdit* pickerTo() const { return pickerTo_; }
    QLabel* lblPeriod() const { return lblPeriod_; }
    QComboBox* comboPeriod() const { return comboPeriod_; }
    QLabel* lblRisers() const { return lblRisers_; }
    QListWidget* lstRisers() const { return lstRisers_; }
    QLabel* lblFallers() const { return lblFallers_; }
    QListWidget* lstFallers() const { return lstFallers_; }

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

    QLabel* lblFrom_ = nullptr;
    QDateEdit* pickerFrom_ = nullptr;
    QLabel* lblTo_ = nullptr;
    QDateEdit* pickerTo_ = nullptr;
    QLabel* lblPeriod_ = nullptr;
    QComboBox* comboPeriod_ = nullptr;
    QLabel* lblRisers_ = nullptr;
    QListWidget* lstRisers_ = nullptr;
    QLabel* lblFallers_ = nullptr;
    QListWidget* lstFallers_ = nullptr;
};

} // namespace sv
