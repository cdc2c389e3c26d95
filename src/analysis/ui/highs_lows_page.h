#pragma once

#include "analysis/highs_lows.h"

#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QWidget>

#include "settings/settings_codec.h"

namespace sv {

class ProgramDocument;

// The Highs & Lows page: the shares in scope whose last price lies within a percentage of
// their highest or lowest price over the last months.
class HighsLowsPage final : public QWidget {
    Q_OBJECT
  public:
    HighsLowsPage(ProgramDocument& document, QWidget* parent = nullptr);

    // The tolerance and months as the spin edits stand.
    HighLowSettings settingsFromControls() const;

    QList<QListWidget*> shareLists() const { return {lstNearHigh_, lstNearLow_}; }

    // Sets the page's controls from the stored settings (the months only when the colours
    // value was stored); writes the page's values into the settings to store.
    void restoreSettings(const FlagsSetting& flags, const ColoursSetting* colours);
    void writeSettings(FlagsSetting& flags, ColoursSetting& colours) const;

    // Follows the height P of the page control.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The controls, for the tests and the help screenshots.
    QLabel* lblWithin() const { return lblWithin_; }
    QSpinBox* spnHighLow() const { return spnHighLow_; }
    QLabel* lblPercentOf() const { return lblPercentOf_; }
    QSpinBox* spnHighLowMonths() const { return spnHighLowMonths_; }
    QLabel* lblMonthHighLow() const { return lblMonthHighLow_; }
    QLabel* lblHighs() const { return lblHighs_; }
    QListWidget* lstNearHigh() const { return lstNearHigh_; }
    QLabel* lblLows() const { return lblLows_; }
    QListWidget* lstNearLow() const { return lstNearLow_; }

  public slots:
    // Rebuilds both lists and their labels.
    void updateHighLowLists();
    // Selects the selected share in each list where it occurs.
    void autoSelectHighLowItem();

    void spnHighLowChange();
    void spnHighLowMonthsChange();
    void lstNearHighClick();
    void lstNearLowClick();
    void highLowSheetShow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    ProgramDocument& document_;

    QLabel* lblWithin_ = nullptr;
    QSpinBox* spnHighLow_ = nullptr;
    QLabel* lblPercentOf_ = nullptr;
    QSpinBox* spnHighLowMonths_ = nullptr;
    QLabel* lblMonthHighLow_ = nullptr;
    QLabel* lblHighs_ = nullptr;
    QListWidget* lstNearHigh_ = nullptr;
    QLabel* lblLows_ = nullptr;
    QListWidget* lstNearLow_ = nullptr;
};

} // namespace sv
