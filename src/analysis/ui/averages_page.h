#pragma once

#include "analysis/crossovers.h"
#include "settings/settings_codec.h"
#include "ui/share_list.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QWidget>

namespace sv {

class PageRebuild;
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
    QList<ShareList*> shareLists() const { return {movingUpList_, movingDownList_}; }

    // Follows the height P of the page control: list heights and the check boxes below them.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The controls, for the tests and the help screenshots.
    QLabel* average1Label() const { return average1Label_; }
    QSpinBox* average1Spin() const { return average1Spin_; }
    QLabel* average2Label() const { return average2Label_; }
    QSpinBox* average2Spin() const { return average2Spin_; }
    QRadioButton* simpleRadio() const { return simpleRadio_; }
    QRadioButton* exponentialRadio() const { return exponentialRadio_; }
    QCheckBox* recentCrossingCheck() const { return recentCrossingCheck_; }
    QSpinBox* crossingSpin() const { return crossingSpin_; }
    QLabel* crossingLabel() const { return crossingLabel_; }
    QLabel* movingUpLabel() const { return movingUpLabel_; }
    ShareList* movingUpList() const { return movingUpList_; }
    QLabel* movingDownLabel() const { return movingDownLabel_; }
    ShareList* movingDownList() const { return movingDownList_; }
    QCheckBox* risingCheck() const { return risingCheck_; }
    QCheckBox* fallingCheck() const { return fallingCheck_; }

  signals:
    // The lists were rebuilt; the portfolio's average-position column follows the same
    // settings, so the main window updates the portfolio grid.
    void upDownListsPopulated();

  public slots:
    // Rebuilds both lists and their labels from the shared average settings and the filters.
    void populateUpDownLists();
    // populateUpDownLists while the page is on show, else as it is shown.
    void requestUpDownLists();
    // Selects the selected share in each list where it occurs.
    void autoSelectAverageItem();

    void onAverage1Changed();
    void onAverage2Changed();
    void onCrossingChanged();
    void onRecentCrossingClicked();
    // The handler of both direction check boxes; `control` is the one clicked.
    void onDirectionClicked(QWidget* control);
    void onSimpleClicked();
    void onExponentialClicked();
    void onMovingUpClicked();
    void onMovingDownClicked();
    void onPageShown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    ProgramDocument& document_;
    PageRebuild* rebuild_ = nullptr; // populateUpDownLists, now or when the page is shown
    bool simpleAverages_ = true;

    QLabel* average1Label_ = nullptr;
    QSpinBox* average1Spin_ = nullptr;
    QLabel* average2Label_ = nullptr;
    QSpinBox* average2Spin_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QRadioButton* simpleRadio_ = nullptr;
    QRadioButton* exponentialRadio_ = nullptr;
    QCheckBox* recentCrossingCheck_ = nullptr;
    QSpinBox* crossingSpin_ = nullptr;
    QLabel* crossingLabel_ = nullptr;
    QLabel* movingUpLabel_ = nullptr;
    ShareList* movingUpList_ = nullptr;
    QLabel* movingDownLabel_ = nullptr;
    ShareList* movingDownList_ = nullptr;
    QCheckBox* risingCheck_ = nullptr;
    QCheckBox* fallingCheck_ = nullptr;
};

} // namespace sv
