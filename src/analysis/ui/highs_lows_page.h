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

    QList<QListWidget*> shareLists() const { return {lstNearHigh, lstNearLow}; }

    // Sets the page's controls from the stored settings (the months only when the colours
    // value was stored); writes the page's values into the settings to store.
    void restoreSettings(const FlagsSetting& flags, const ColoursSetting* colours);
    void writeSettings(FlagsSetting& flags, ColoursSetting& colours) const;

    // Follows the height P of the page control.
    void resizeForPageHeight(int pageControlHeight);

    QLabel* lblWithin;
    QSpinBox* spnHighLow;
    QLabel* lblPercentOf;
    QSpinBox* spnHighLowMonths;
    QLabel* lblMonthHighLow;
    QLabel* lblHighs;
    QListWidget* lstNearHigh;
    QLabel* lblLows;
    QListWidget* lstNearLow;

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
};

} // namespace sv
