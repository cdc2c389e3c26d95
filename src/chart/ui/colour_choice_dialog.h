#pragma once

#include <QColor>
#include <QDialog>

#include <optional>

class QAbstractButton;
class QButtonGroup;

namespace sv {

// The colour dialog of the graph's legend: a grid of the 64 colours the saved settings can
// keep (each of red, green and blue at one of ColourLevels), the current one chosen, OK and
// Cancel. It offers nothing else, so a colour picked is kept exactly, never snapped on its
// way into the settings.
class ColourChoiceDialog final : public QDialog {
    Q_OBJECT
  public:
    ColourChoiceDialog(const QColor& current, QWidget* parent = nullptr);

    QColor selectedColour() const;
    // The swatches, red changing slowest and blue fastest; each carries its colour in the
    // property "colour".
    QList<QAbstractButton*> swatches() const;

  private:
    QButtonGroup* group_;
};

// Returns the colour the saved settings can keep that is nearest to the given one.
QColor nearestSavableColour(const QColor& colour);

// Shows the dialog; returns the colour chosen, or nothing when it was cancelled.
std::optional<QColor> chooseSavableColour(const QColor& current, QWidget* parent);

} // namespace sv
