#pragma once

#include "analysis/average_settings.h"
#include "settings/settings_codec.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSpinBox;

namespace sv {

class GraphView;

// The row under the graph: the months shown (`monthsSpin`), the grid switch (`showGridCheck`)
// and the legend of the two averages (`average1Label`, `average2Label`, whose font colours are the
// averages' colours and whose pop-up menu `colourMenu` changes them). The controls keep their
// design offsets from the left of `monthsLabel`; the whole row moves as one.
class GraphLegend final : public QWidget {
    Q_OBJECT
  public:
    static QColor defaultColour1() { return {255, 0, 0}; }
    static QColor defaultColour2() { return {0, 0, 255}; }
    explicit GraphLegend(QWidget* parent = nullptr);

    // Returns the months box's value (1..36): the span the graph is calculated for.
    int months() const;
    // Returns the months the month-label test assumes: the box's text as typed, or 12.
    int labelMonths() const;
    bool showGrid() const;

    QColor averageColour1() const;
    QColor averageColour2() const;
    // Sets both colours, as restored from the settings.
    void setAverageColours(const QColor& first, const QColor& second);

    // Sets the row's controls from the stored settings (the colours only when that value was
    // stored); writes the row's values into the settings to store.
    void restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags,
                         const ColoursSetting* colours);
    void writeSettings(DefaultsSetting& defaults, FlagsSetting& flags,
                       ColoursSetting& colours) const;

    // Shows the lengths of the averages drawn: both labels when two are drawn, average1Label with
    // the longer length when one is, neither when none is.
    void showAverageLengths(const AverageSettings& averages);

    // Replaces the colour dialog, e.g. in tests: returns the chosen colour or nothing.
    using ColourChooser =
        std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;
    void setColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }

    QLabel* monthsLabel;
    QSpinBox* monthsSpin;
    QCheckBox* showGridCheck;
    QLabel* average1Label;
    QLabel* average2Label;
    QMenu* colourMenu;

  signals:
    // The months box holds a valid number of months: recalculate the graph.
    void monthsChanged(int months);
    // The grid box was clicked outside hint mode: redraw the graph.
    void showGridClicked(bool shown);
    void averageColoursChanged(const QColor& first, const QColor& second);
    // The text of the months box changed, valid or not: the month labels may change.
    void monthsTextChanged();

  private:
    QLineEdit* monthsEdit() const;
    void placeControls();
    void changeColour();
    void restoreDefaultColours();
    void setLabelColour(QLabel* label, const QColor& colour);

    QLabel* menuLabel_ = nullptr; // the label the colour menu was opened on
    ColourChooser chooseColour_;
};

// Keeps the view's grid, label months and colours in step with the legend.
void connectGraphLegend(GraphLegend* legend, GraphView* view);

} // namespace sv
