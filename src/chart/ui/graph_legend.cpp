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

// Design offsets of the controls from the left of lblMonths, and from the top of spnMonths.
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

GraphLegend::GraphLegend(QWidget* parent)
    : QWidget(parent),
      lblMonths(makeLabel(this, "lblMonths", tr("Months:"), MonthsTopic)),
      spnMonths(makeSpinEdit(this, "spnMonths", 1, 36, 36)),
      chkShowGrid(new QCheckBox(tr("&Grid"), this)),
      lblAvg1(makeLabel(this, "lblAvg1", QStringLiteral("28-day"), Average1Topic)),
      lblAvg2(makeLabel(this, "lblAvg2", QStringLiteral("87-day"), Average2Topic)),
      ColourMenu(new QMenu(this)), chooseColour_(chooseSavableColour) {
    setObjectName(QStringLiteral("GraphLegend"));
    spnMonths->setToolTip(QStringLiteral("The range of the graph in months"));
    setHelpTopic(spnMonths, MonthsTopic);
    chkShowGrid->setObjectName(QStringLiteral("chkShowGrid"));
    chkShowGrid->setChecked(true);
    chkShowGrid->setToolTip(QStringLiteral("Tick to display a grid on the graph"));
    setHelpTopic(chkShowGrid, ShowGridTopic);
    lblAvg1->setToolTip(QStringLiteral("Time period of the lower moving average"));
    lblAvg2->setToolTip(QStringLiteral("Time period of the upper moving average"));
    setLabelColour(lblAvg1, defaultColour1());
    setLabelColour(lblAvg2, defaultColour2());

    ColourMenu->setObjectName(QStringLiteral("ColourMenu"));
    ColourMenu->addAction(QStringLiteral("Change colour..."), this, [this] { ChangeColourClick(); });
    ColourMenu->addAction(QStringLiteral("Return to default colour..."), this,
                          [this] { ReturntodefaultClick(); });
    for (QLabel* label : {lblAvg1, lblAvg2}) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this, [this, label](QPoint at) {
            menuLabel_ = label;
            ColourMenu->popup(label->mapToGlobal(at));
        });
    }
    // The box's own textChanged waits for a new value; the text as typed is what counts.
    connect(monthsEdit(), &QLineEdit::textChanged, this, [this] {
        if (const auto months = processSpinEdit(spnMonths)) emit monthsChanged(*months);
        emit monthsTextChanged();
    });
    connect(chkShowGrid, &QCheckBox::clicked, this, &GraphLegend::showGridClicked);
    placeControls();
}

QLineEdit* GraphLegend::monthsEdit() const { return spnMonths->findChild<QLineEdit*>(); }

int GraphLegend::months() const { return spnMonths->value(); }

int GraphLegend::labelMonths() const {
    return labelMonthsFromText(spnMonths->cleanText().toStdString());
}

bool GraphLegend::showGrid() const { return chkShowGrid->isChecked(); }

QColor GraphLegend::averageColour1() const { return lblAvg1->palette().color(QPalette::WindowText); }

QColor GraphLegend::averageColour2() const { return lblAvg2->palette().color(QPalette::WindowText); }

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

void GraphLegend::restoreSettings(const DefaultsSetting& defaults, const FlagsSetting& flags,
                                  const ColoursSetting* colours) {
    spnMonths->setValue(defaults.months);
    // The box sets its text with its field's signals blocked: tell the month labels here.
    emit monthsTextChanged();
    chkShowGrid->setChecked(flags.showGrid);
    if (colours) setAverageColours(colourOf(colours->colour1), colourOf(colours->colour2));
}

void GraphLegend::writeSettings(DefaultsSetting& defaults, FlagsSetting& flags,
                                ColoursSetting& colours) const {
    defaults.months = spnMonths->value();
    flags.showGrid = chkShowGrid->isChecked();
    colours.colour1 = codeOf(averageColour1());
    colours.colour2 = codeOf(averageColour2());
}

void GraphLegend::setAverageColours(const QColor& first, const QColor& second) {
    setLabelColour(lblAvg1, first);
    setLabelColour(lblAvg2, second);
    emit averageColoursChanged(first, second);
}

void GraphLegend::showAverageLengths(const AverageSettings& averages) {
    const DrawnAverages drawn = drawnAverages(averages);
    const int first = drawn == DrawnAverages::Two ? averages.averageDays1 : averages.averageDays2;
    lblAvg1->setText(QStringLiteral("%1-day").arg(first));
    lblAvg2->setText(QStringLiteral("%1-day").arg(averages.averageDays2));
    lblAvg1->setVisible(drawn != DrawnAverages::None);
    lblAvg2->setVisible(drawn == DrawnAverages::Two);
    placeControls();
}

void GraphLegend::placeControls() {
    // Each control keeps its design offset unless a wider font pushes it right.
    int right = 0;
    const auto place = [&right](QWidget* control, Offset offset) {
        control->adjustSize();
        const int x = std::max(offset.x, right == 0 ? 0 : right + 4);
        control->move(x, offset.y);
        right = x + control->width();
    };
    spnMonths->setFixedWidth(std::max(50, spnMonths->sizeHint().width()));
    place(lblMonths, MonthsOffset);
    place(spnMonths, SpinOffset);
    place(chkShowGrid, GridOffset);
    place(lblAvg1, Avg1Offset);
    place(lblAvg2, Avg2Offset);
    setFixedSize(right + 8, std::max(spnMonths->height(), chkShowGrid->height() + GridOffset.y));
}

void GraphLegend::ChangeColourClick() {
    if (!menuLabel_) return;
    const auto chosen = chooseColour_(menuLabel_->palette().color(QPalette::WindowText), this);
    if (!chosen) return;
    setLabelColour(menuLabel_, nearestSavableColour(*chosen));
    emit averageColoursChanged(averageColour1(), averageColour2());
}

void GraphLegend::ReturntodefaultClick() {
    if (!menuLabel_) return;
    setLabelColour(menuLabel_, menuLabel_ == lblAvg1 ? defaultColour1() : defaultColour2());
    emit averageColoursChanged(averageColour1(), averageColour2());
}

void GraphLegend::setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void connectGraphLegend(GraphLegend* legend, GraphView* view) {
    view->setShowGrid(legend->showGrid());
    view->setLabelMonths(legend->labelMonths());
    view->setAverageColours(legend->averageColour1(), legend->averageColour2());
    QObject::connect(legend->chkShowGrid, &QCheckBox::toggled, view, &GraphView::setShowGrid);
    QObject::connect(legend, &GraphLegend::showGridClicked, view, [view] { view->update(); });
    QObject::connect(legend, &GraphLegend::monthsTextChanged, view,
                     [legend, view] { view->setLabelMonths(legend->labelMonths()); });
    QObject::connect(legend, &GraphLegend::averageColoursChanged, view, &GraphView::setAverageColours);
}

} // namespace sv
