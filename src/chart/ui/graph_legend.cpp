/*
 * Runs the row of graph controls: it lays them out, moves their values to and from the settings,
 * and reports changes by signals. The averages' colours are held in the two labels' palettes,
 * which the getters, the settings and the colour menu all go through. connectGraphLegend first
 * copies the present state into the view and then connects the signals, so that later changes
 * follow.
 */
#include "graph_legend.h"

#include "chart/graph_model.h"
#include "chart/graph_scale.h"
#include "chart_help_topics.h"
#include "colour_choice_dialog.h"
#include "graph_view.h"
#include "ui/help_topic.h"
#include "ui/spin_edit.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>

#include <algorithm>

namespace sv {

namespace {

// Design offsets of the controls from the left of monthsLabel, and from the top of monthsSpin.
struct Offset {
    int x, y;
};
constexpr Offset MonthsOffset{0, 3}, SpinOffset{42, 0}, GridOffset{100, 2}, Avg1Offset{158, 3},
    Avg2Offset{208, 3};

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int topic) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    setHelpTopic(label, topic);
    return label;
}

} // namespace

// The controls are made in the initialiser list; placeControls comes last because it measures them
// with their final texts.
GraphLegend::GraphLegend(QWidget* parent)
    : QWidget(parent), monthsLabel(makeLabel(this, "monthsLabel", tr("Months:"), MonthsTopic)),
      monthsSpin(makeSpinEdit(this, "monthsSpin", 1, 36, 36)),
      showGridCheck(new QCheckBox(tr("&Grid"), this)),
      average1Label(makeLabel(this, "average1Label", QStringLiteral("28-day"), Average1Topic)),
      average2Label(makeLabel(this, "average2Label", QStringLiteral("87-day"), Average2Topic)),
      colourMenu(new QMenu(this)), chooseColour_(chooseSavableColour) {
    setObjectName(QStringLiteral("GraphLegend"));
    monthsSpin->setToolTip(QStringLiteral("The range of the graph in months"));
    setHelpTopic(monthsSpin, MonthsTopic);
    showGridCheck->setObjectName(QStringLiteral("showGridCheck"));
    showGridCheck->setChecked(true);
    showGridCheck->setToolTip(QStringLiteral("Tick to display a grid on the graph"));
    setHelpTopic(showGridCheck, ShowGridTopic);
    average1Label->setToolTip(QStringLiteral("Time period of the lower moving average"));
    average2Label->setToolTip(QStringLiteral("Time period of the upper moving average"));
    setLabelColour(average1Label, defaultColour1());
    setLabelColour(average2Label, defaultColour2());

    colourMenu->setObjectName(QStringLiteral("colourMenu"));
    colourMenu->addAction(QStringLiteral("Change colour..."), this, [this] { changeColour(); });
    colourMenu->addAction(QStringLiteral("Return to default colour..."), this,
                          [this] { restoreDefaultColours(); });
    for (QLabel* label : {average1Label, average2Label}) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](QPoint at) {
            // Both labels share one menu, so the label is noted before the menu opens; the menu's
            // actions act on it.
            menuLabel_ = label;
            colourMenu->popup(label->mapToGlobal(at));
        });
    }
    // The box's own textChanged waits for a new value; the text as typed is what counts.
    connect(monthsEdit(), &QLineEdit::textChanged, this, [this] {
        // An unfinished or invalid entry skips monthsChanged, so the graph's span stays, while
        // monthsTextChanged is still sent because the month labels follow the raw text.
        if (const auto months = processSpinEdit(monthsSpin)) emit monthsChanged(*months);
        emit monthsTextChanged();
    });
    // Unlike toggled, clicked is not sent by setChecked, so restoring the settings does not count
    // as a click.
    connect(showGridCheck, &QCheckBox::clicked, this, &GraphLegend::showGridClicked);
    placeControls();
}

QLineEdit* GraphLegend::monthsEdit() const {
    // The spin box's lineEdit() is protected, so its field is found as a child widget.
    return monthsSpin->findChild<QLineEdit*>();
}

int GraphLegend::months() const {
    return monthsSpin->value();
}

int GraphLegend::labelMonths() const {
    return labelMonthsFromText(monthsSpin->cleanText().toStdString());
}

bool GraphLegend::showGrid() const {
    return showGridCheck->isChecked();
}

QColor GraphLegend::averageColour1() const {
    return average1Label->palette().color(QPalette::WindowText);
}

QColor GraphLegend::averageColour2() const {
    return average2Label->palette().color(QPalette::WindowText);
}

namespace {

QColor colourOf(int code) {
    const Rgb rgb = colourFromCode(code);
    return {rgb.r, rgb.g, rgb.b};
}

int codeOf(const QColor& colour) {
    return colourCode(Rgb{static_cast<std::uint8_t>(colour.red()),
                          static_cast<std::uint8_t>(colour.green()),
                          static_cast<std::uint8_t>(colour.blue())});
}

} // namespace

// Does not send monthsChanged, so a caller that needs the graph recalculated must see to it from
// months(). A null colours leaves the labels' colours as they are and sends no
// averageColoursChanged.
void GraphLegend::restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags,
                                  const ColoursSetting* colours) {
    // The box clamps to its range: a stored 40 becomes 36.
    monthsSpin->setValue(defaults.months);
    // The box sets its text with its field's signals blocked: tell the month labels here.
    emit monthsTextChanged();
    showGridCheck->setChecked(flags.showGrid);
    if (colours) setAverageColours(colourOf(colours->colour1), colourOf(colours->colour2));
}

// Sets just the months, the grid flag and the two colour codes; other fields of the settings
// passed in keep their values.
void GraphLegend::writeSettings(DefaultsSetting& defaults, FlagsSetting& flags,
                                ColoursSetting& colours) const {
    defaults.months = monthsSpin->value();
    flags.showGrid = showGridCheck->isChecked();
    colours.colour1 = codeOf(averageColour1());
    colours.colour2 = codeOf(averageColour2());
}

// Both labels are recoloured before the one signal, so a receiver that reads the getters finds the
// new pair.
void GraphLegend::setAverageColours(const QColor& first, const QColor& second) {
    setLabelColour(average1Label, first);
    setLabelColour(average2Label, second);
    emit averageColoursChanged(first, second);
}

void GraphLegend::showAverageLengths(const AverageSettings& averages) {
    const DrawnAverages drawn = drawnAverages(averages);
    // With lengths 28 and 87, two averages give "28-day" and "87-day"; a single one puts "87-day"
    // on the first label and hides the second.
    const int first = drawn == DrawnAverages::Two ? averages.averageDays1 : averages.averageDays2;
    average1Label->setText(QStringLiteral("%1-day").arg(first));
    average2Label->setText(QStringLiteral("%1-day").arg(averages.averageDays2));
    average1Label->setVisible(drawn != DrawnAverages::None);
    average2Label->setVisible(drawn == DrawnAverages::Two);
    // The new texts may differ in width, so the row is laid out again. Hidden labels are placed
    // too and still count towards the row's width.
    placeControls();
}

void GraphLegend::placeControls() {
    // Each control keeps its design offset unless a wider font pushes it right.
    int right = 0;
    const auto place = [&right](QWidget* control, Offset offset) {
        control->adjustSize();
        // A gap of 4 pixels is kept after the control before: if monthsLabel is 40 wide, the spin
        // box moves from 42 to 44; if it is then 50 wide it ends at 94, and the grid box stays at
        // 100.
        const int x = std::max(offset.x, right == 0 ? 0 : right + 4);
        control->move(x, offset.y);
        right = x + control->width();
    };
    // Must come before the spin box is placed: adjustSize respects the fixed width, so place then
    // measures the final one.
    monthsSpin->setFixedWidth(std::max(50, monthsSpin->sizeHint().width()));
    place(monthsLabel, MonthsOffset);
    place(monthsSpin, SpinOffset);
    place(showGridCheck, GridOffset);
    place(average1Label, Avg1Offset);
    place(average2Label, Avg2Offset);
    setFixedSize(right + 8, std::max(monthsSpin->height(), showGridCheck->height() + GridOffset.y));
}

void GraphLegend::changeColour() {
    if (!menuLabel_) return;
    // Passes the label's present colour, so the dialog opens with that one chosen.
    const auto chosen = chooseColour_(menuLabel_->palette().color(QPalette::WindowText), this);
    if (!chosen) return;
    // A replaced chooser may return any colour; snapping it here keeps the legend to colours the
    // settings can store.
    setLabelColour(menuLabel_, nearestSavableColour(*chosen));
    emit averageColoursChanged(averageColour1(), averageColour2());
}

// Resets just the label the menu was opened on; the other average keeps its colour, though the
// signal carries both.
void GraphLegend::restoreDefaultColours() {
    if (!menuLabel_) return;
    setLabelColour(menuLabel_, menuLabel_ == average1Label ? defaultColour1() : defaultColour2());
    emit averageColoursChanged(averageColour1(), averageColour2());
}

// Changes the text colour in a copy of the label's palette, so its other colours stay. It sends no
// signal: callers announce the change once they are done.
void GraphLegend::setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void connectGraphLegend(GraphLegend* legend, GraphView* view) {
    // The signals report changes only, so without these three calls the view would keep its own
    // defaults until a control was used.
    view->setShowGrid(legend->showGrid());
    view->setLabelMonths(legend->labelMonths());
    view->setAverageColours(legend->averageColour1(), legend->averageColour2());
    // Uses toggled, so the view also learns of a grid state set by restoreSettings. setShowGrid
    // merely stores the flag; the click connection below asks for the repaint.
    QObject::connect(legend->showGridCheck, &QCheckBox::toggled, view, &GraphView::setShowGrid);
    QObject::connect(legend, &GraphLegend::showGridClicked, view, [view] { view->update(); });
    // This stores the number without repainting, so new month labels appear at the view's next
    // paint. monthsChanged is not connected here: recalculating the model is left to its other
    // receivers.
    QObject::connect(legend, &GraphLegend::monthsTextChanged, view,
                     [legend, view] { view->setLabelMonths(legend->labelMonths()); });
    QObject::connect(legend, &GraphLegend::averageColoursChanged, view,
                     &GraphView::setAverageColours);
}

} // namespace sv
