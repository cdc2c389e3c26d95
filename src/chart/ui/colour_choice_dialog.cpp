/*
 * Builds a grid of checkable colour swatches and turns the checked one into a colour that can be
 * stored. The constructor fills the button group that selection, listing and focus all read, and
 * each swatch carries its own colour as a property, so no index is translated back.
 * chooseSavableColour runs the dialog modally and gives nothing on cancel.
 */
#include "colour_choice_dialog.h"

#include "chart/colour_levels.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace sv {

namespace {

constexpr int Columns = 8;

QToolButton* swatch(const QColor& colour, QWidget* parent) {
    auto* button = new QToolButton(parent);
    QPixmap fill(22, 16);
    fill.fill(colour);
    // An outlined rectangle reaches one pixel past its width and height, so the one-smaller
    // rectangle keeps the right and bottom edges inside the pixmap.
    QPainter(&fill).drawRect(fill.rect().adjusted(0, 0, -1, -1));
    button->setIcon(fill);
    button->setIconSize(fill.size());
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus); // a picked swatch has the focus: Enter confirms it
    button->setProperty("colour", colour);
    button->setAccessibleName(
        QStringLiteral("%1, %2, %3").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    return button;
}

} // namespace

QColor nearestSavableColour(const QColor& colour) {
    return QColor(nearestColourLevel(colour.red()), nearestColourLevel(colour.green()),
                  nearestColourLevel(colour.blue()));
}

ColourChoiceDialog::ColourChoiceDialog(const QColor& current, QWidget* parent)
    : QDialog(parent), group_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("colourChoiceDialog"));
    setWindowTitle(tr("Colour"));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Swatches are matched by exact equality, so an unsnapped colour between two levels would
    // leave none checked.
    const QColor chosen = nearestSavableColour(current);
    int index = 0;
    for (int r : ColourLevels)
        for (int g : ColourLevels)
            for (int b : ColourLevels) {
                QToolButton* button = swatch(QColor(r, g, b), this);
                group_->addButton(button, index);
                // Row and column follow from the running index: swatch 37 lands in row 4, column
                // 5.
                grid->addWidget(button, index / Columns, index % Columns);
                if (QColor(r, g, b) == chosen) button->setChecked(true);
                ++index;
            }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Keyboard use starts at the current colour instead of at the first swatch.
    if (QAbstractButton* checked = group_->checkedButton()) checked->setFocus();
}

QColor ColourChoiceDialog::selectedColour() const {
    const QAbstractButton* checked = group_->checkedButton();
    // With no swatch checked the result is an invalid QColor, not black.
    return checked ? checked->property("colour").value<QColor>() : QColor();
}

QList<QAbstractButton*> ColourChoiceDialog::swatches() const {
    return group_->buttons();
}

std::optional<QColor> chooseSavableColour(const QColor& current, QWidget* parent) {
    ColourChoiceDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedColour();
}

} // namespace sv
