#pragma once

#include "analysis/crossovers.h"
#include "settings/settings_codec.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

namespace sv {

class ProgramDocument;

// The Averages page: the live shares in scope filed by the relation of their two moving
// averages on the last market day, optionally only those that crossed lately or whose
// averages both rise (Above) or both fall (Below).
class AveragesPage final : public QWidget {
    Q_OBJECT
  public:
    AveragesPage(ProgramDocument& document, QWidget* parent = nullptr);

    // The lengths of the spin edits in ascending order, with the kind last chosen here; what
    // changeSpinValues stores when it reads this page. A hint-mode click on an option button
    // moves the option but chooses nothing, so the kind is kept apart from the buttons.
    AverageSettings averagesFromControls() const;
    // Sets the kind and its option button, as restored from the settings.
    void setSimpleAverages(bool simple);
    bool simpleAverages() const { return simpleAverages_; }
    // Makes this page's lengths and kind the document's averages.
    void changeSpinValues();

    // Sets the page's controls from the stored settings, each firing its handler as when the
    // user sets it; writes the page's values into the settings to store.
    void restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags);
    void writeSettings(DefaultsSetting& defaults, FlagsSetting& flags) const;
    // The filters as the check boxes and the crossing spin edit stand.
    CrossoverFilters filtersFromControls() const;

    // The lists that use the shared pop-up menu of share lists.
    QList<QListWidget*> shareLists() const { return {lstMovingUp_, lstMovingDown_}; }

    // Follows the height P of the page control: list heights and the check boxes below them.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The controls, for the tests and the help screenshots.
    QLabel* lblAverage1() const { return lblAverage1_; }
    QSpinBox* spnAverage1() const { return spnAverage1_; }
    QLabel* lblAverage2() const { return lblAverage2_; }
    QSpinBox* spnAverage2() const { return spnAverage2_; }
    QLabel* lblType() const { return lblType_; }
    QRadioButton* optSimple() const { return optSimple_; }
    QRadioButton* optExp() const { return optExp_; }
    QCheckBox* chkRecentCrossing() const { return chkRecentCrossing_; }
    QSpinBox* spnCrossing() const { return spnCrossing_; }
    QLabel* lblCrossing() const { return lblCrossing_; }
    QLabel* lblMovingUp() const { return lblMovingUp_; }
    QListWidget* lstMovingUp() const { return lstMovingUp_; }
    QLabel* lblMovingDown() const { return lblMovingDown_; }
    QListWidget* lstMovingDown() const { return lstMovingDown_; }
    QCheckBox* chkRising() const { return chkRising_; }
    QCheckBox* chkFalling() const { return chkFalling_; }

  signals:
    // The lists were rebuilt; the portfolio's average-position column follows the same
    // settings, so the main window updates the portfolio grid.
    void upDownListsPopulated();

  public slots:
    // Rebuilds both lists and their labels from the shared average settings and the filters.
    void populateUpDownLists();
    // Selects the selected share in each list where it occurs.
    void autoSelectAverageItem();

    void spnAverage1Change();
    void spnAverage2Change();
    void spnCrossingChange();
    void chkRecentCrossingClick();
    // The handler of both direction check boxes; `control` is the one clicked.
    void chkRisingClick(QWidget* control);
    void optSimpleClick();
    void optExpClick();
    void lstMovingUpClick();
    void lstMovingDownClick();
    void averagesSheetShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    ProgramDocument& document_;
    bool simpleAverages_ = true;

    QLabel* lblAverage1_ = nullptr;
    QSpinBox* spnAverage1_ = nullptr;
    QLabel* lblAverage2_ = nullptr;
    QSpinBox* spnAverage2_ = nullptr;
    QLabel* lblType_ = nullptr;
    QRadioButton* optSimple_ = nullptr;
    QRadioButton* optExp_ = nullptr;
    QCheckBox* chkRecentCrossing_ = nullptr;
    QSpinBox* spnCrossing_ = nullptr;
    QLabel* lblCrossing_ = nullptr;
    QLabel* lblMovingUp_ = nullptr;
    QListWidget* lstMovingUp_ = nullptr;
    QLabel* lblMovingDown_ = nullptr;
    QListWidget* lstMovingDown_ = nullptr;
    QCheckBox* chkRising_ = nullptr;
    QCheckBox* chkFalling_ = nullptr;
};

} // namespace sv
