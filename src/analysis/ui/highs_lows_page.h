#pragma once

#include "analysis/highs_lows.h"
#include "ui/share_list.h"

#include <QLabel>
#include <QSpinBox>
#include <QWidget>

#include "settings/settings_codec.h"

namespace sv {

class PageRebuild;
class ProgramDocument;

// The Highs & Lows page: the shares in scope whose last price lies within a percentage of
// their highest or lowest price over the last months.
class HighsLowsPage final : public QWidget {
    Q_OBJECT
  public:
    HighsLowsPage(ProgramDocument& document, QWidget* parent = nullptr);

    // The tolerance and months as the spin edits stand.
    HighLowSettings settingsFromControls() const;

    QList<ShareList*> shareLists() const { return {nearHighList_, nearLowList_}; }

    // Sets the page's controls from the stored settings (the months only when the colours
    // value was stored); writes the page's values into the settings to store.
    void restoreSettings(const FlagsSetting& flags, const ColoursSetting* colours);
    void writeSettings(FlagsSetting& flags, ColoursSetting& colours) const;

    // Follows the height P of the page control.
    void resizeForPageHeight(int pageControlHeight);
    // Follows the page's width beyond its design width: the lists widen with it.
    void resizeForPageWidth(int extraWidth);

    // The controls, for the tests and the help screenshots.
    QSpinBox* highLowSpin() const { return highLowSpin_; }
    QSpinBox* highLowMonthsSpin() const { return highLowMonthsSpin_; }
    QLabel* monthHighLowLabel() const { return monthHighLowLabel_; }
    QLabel* highsLabel() const { return highsLabel_; }
    ShareList* nearHighList() const { return nearHighList_; }
    QLabel* lowsLabel() const { return lowsLabel_; }
    ShareList* nearLowList() const { return nearLowList_; }

  public slots:
    // Rebuilds both lists and their labels.
    void updateHighLowLists();
    // Selects the selected share in each list where it occurs.
    void autoSelectHighLowItem();

    void onHighLowChanged();
    void onHighLowMonthsChanged();
    void onNearHighClicked();
    void onNearLowClicked();
    void onPageShown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void connectHandlers();

    ProgramDocument& document_;
    PageRebuild* rebuild_ = nullptr; // updateHighLowLists, now or when the page is shown

    QLabel* withinLabel_ = nullptr;
    QSpinBox* highLowSpin_ = nullptr;
    QLabel* percentOfLabel_ = nullptr;
    QSpinBox* highLowMonthsSpin_ = nullptr;
    QLabel* monthHighLowLabel_ = nullptr;
    QLabel* highsLabel_ = nullptr;
    ShareList* nearHighList_ = nullptr;
    QLabel* lowsLabel_ = nullptr;
    ShareList* nearLowList_ = nullptr;
};

} // namespace sv
