/*
 * Drives a chart legend by mouse, keys and menu actions, and checks both what it reports and what
 * reaches the chart view joined to it. The fixture makes that join once through
 * connectGraphLegend, so a change of colour, months or grid box can be read back from
 * view.style(). Hint mode is switched by a flag in the fixture. The choice of a colour is answered
 * either by a function put in the dialog's place or by a timer that works the real dialog.
 */
#include "chart/colour_levels.h"
#include "chart/ui/colour_choice_dialog.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_view.h"
#include "fake_hints.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sv {
namespace {

// Members are destroyed in reverse order: the view, the hints, then the legend. The hint mode over
// the legend is therefore deleted while the legend still exists.
struct GraphLegendTest : ::testing::Test {
    GraphLegend legend;
    testing::FakeHints hints{&legend};
    GraphView view;
    GraphLegendTest() {
        connectGraphLegend(&legend, &view);
        // isVisible() is true only when the parents are shown too, so the label checks need the
        // legend on screen.
        legend.show();
    }
    // Emits the label's own signal in place of a right click, so a test can trigger a menu action
    // straight afterwards.
    void openMenuOn(QLabel* label) { emit label->customContextMenuRequested(QPoint(2, 2)); }
    QAction* menuItem(const char* text) {
        for (QAction* action : legend.colourMenu->actions())
            if (action->text() == QLatin1String(text)) return action;
        return nullptr;
    }
};

// Equal lengths share one label, and a length of 1 gets none. A single remaining length takes the
// first label: 1 and 20 show "20-day" there and hide the second. A null label in the table means
// it must be hidden.
TEST_F(GraphLegendTest, ShowsTheLengthsOfTheAveragesDrawn) {
    struct Case {
        int days1, days2;
        const char* label1;
        const char* label2;
    } cases[] = {{28, 87, "28-day", "87-day"},
                 {20, 20, "20-day", nullptr},
                 {1, 20, "20-day", nullptr},
                 {1, 1, nullptr, nullptr}};
    for (const Case& c : cases) {
        legend.showAverageLengths({c.days1, c.days2, true});
        EXPECT_EQ(legend.average1Label->isVisible(), c.label1 != nullptr)
            << c.days1 << "/" << c.days2;
        EXPECT_EQ(legend.average2Label->isVisible(), c.label2 != nullptr)
            << c.days1 << "/" << c.days2;
        if (c.label1) {
            EXPECT_EQ(legend.average1Label->text(), c.label1);
        }
        if (c.label2) {
            EXPECT_EQ(legend.average2Label->text(), c.label2);
        }
    }
}

TEST_F(GraphLegendTest, ColourMenuActsOnTheLabelItWasOpenedOn) {
    ASSERT_NE(menuItem("Change colour..."), nullptr);
    ASSERT_NE(menuItem("Return to default colour..."), nullptr);
    const QColor green(0, 128, 0), grey(128, 128, 128);
    legend.setAverageColours(green, grey);
    EXPECT_EQ(view.style().average1, green);
    // Created after setAverageColours, so that only the menu's change is counted.
    QSignalSpy changed(&legend, &GraphLegend::averageColoursChanged);

    openMenuOn(legend.average2Label);
    menuItem("Return to default colour...")->trigger();
    EXPECT_EQ(legend.averageColour2(), QColor(0, 0, 255));
    EXPECT_EQ(legend.averageColour1(), green);
    EXPECT_EQ(view.style().average2, QColor(0, 0, 255));
    EXPECT_EQ(changed.count(), 1);

    openMenuOn(legend.average1Label);
    menuItem("Return to default colour...")->trigger();
    EXPECT_EQ(legend.averageColour1(), QColor(255, 0, 0));
}

TEST_F(GraphLegendTest, ChosenColoursAreKeptAsTheSettingsCanSaveThem) {
    QColor offered;
    std::optional<QColor> answer = QColor(250, 130, 10);
    // The answer is captured by reference, so resetting it later changes the next reply without
    // installing another chooser.
    legend.setColourChooser([&](const QColor& current, QWidget*) {
        offered = current;
        return answer;
    });
    openMenuOn(legend.average1Label);
    menuItem("Change colour...")->trigger();
    EXPECT_EQ(offered, QColor(255, 0, 0));
    // Each channel moves to the nearest level that is kept: 250 to 255, 130 to 128 and 10 to 0.
    EXPECT_EQ(legend.averageColour1(), QColor(255, 128, 0));
    EXPECT_EQ(view.style().average1, QColor(255, 128, 0));

    answer.reset(); // cancelled
    openMenuOn(legend.average1Label);
    menuItem("Change colour...")->trigger();
    EXPECT_EQ(legend.averageColour1(), QColor(255, 128, 0));
}

// The dialog offers exactly the colours the settings keep, so what is picked is what stays.
TEST_F(GraphLegendTest, TheColourDialogOffersOnlyTheColoursTheSettingsKeep) {
    legend.setAverageColours(QColor(0, 0, 192), QColor(0, 0, 255));
    QList<QColor> offered;
    QColor preselected;
    // Starts as true so that the check below fails if the timer's function does not get to look at
    // the dialog.
    bool otherChooser = true;
    // The menu action returns only when the dialog closes, so this work is queued beforehand and
    // runs in the dialog's own event loop. A failed ASSERT_NE here leaves this function, not the
    // test.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ColourChoiceDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // Without an active window focusWidget() is null, and the Return key below would have no
        // receiver.
        QApplication::setActiveWindow(dialog);
        otherChooser = !dialog->findChildren<QColorDialog*>().isEmpty() ||
                       !dialog->findChildren<QLineEdit*>().isEmpty() ||
                       !dialog->findChildren<QSpinBox*>().isEmpty();
        preselected = dialog->selectedColour();
        QAbstractButton* pick = nullptr;
        for (QAbstractButton* swatch : dialog->swatches()) {
            const QColor colour = swatch->property("colour").value<QColor>();
            offered.append(colour);
            if (colour == QColor(128, 192, 0)) pick = swatch;
        }
        if (pick) QTest::mouseClick(pick, Qt::LeftButton);
        if (!pick || !QApplication::focusWidget()) {
            ADD_FAILURE() << "no swatch to pick, or no focus";
            dialog->reject();
            return;
        }
        // Return confirms the picked swatch and closes the dialog, which lets the menu action
        // return and the checks after it run.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTimer::singleShot(5000, [] { // a dialog left open would hold the test for ever
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    openMenuOn(legend.average1Label);
    menuItem("Change colour...")->trigger();
    EXPECT_FALSE(otherChooser) << "no spectrum, no typed values";
    EXPECT_EQ(preselected, QColor(0, 0, 192));
    EXPECT_EQ(offered.size(), 64);
    for (const QColor& colour : offered)
        for (int channel : {colour.red(), colour.green(), colour.blue()})
            EXPECT_EQ(nearestColourLevel(channel), channel) << colour.name().toStdString();
    // A list of 64 could still hold a colour twice; the set drops repeats, so its size shows that
    // they all differ.
    QSet<QRgb> distinct;
    for (const QColor& colour : offered)
        distinct.insert(colour.rgb());
    EXPECT_EQ(distinct.size(), 64);
    EXPECT_EQ(legend.averageColour1(), QColor(128, 192, 0));
    EXPECT_EQ(view.style().average1, QColor(128, 192, 0));
}

TEST_F(GraphLegendTest, MonthsActOnlyOnValidNumbers) {
    QSignalSpy months(&legend, &GraphLegend::monthsChanged);
    legend.monthsSpin->setFocus();
    legend.monthsSpin->selectAll();
    // An empty box holds no valid number, and "0" is below the minimum of 1. In both states the
    // labels fall back to 12 months and monthsChanged stays silent.
    QTest::keyClick(legend.monthsSpin, Qt::Key_Backspace);
    EXPECT_EQ(legend.labelMonths(), 12);
    QTest::keyClicks(legend.monthsSpin, "0");
    EXPECT_EQ(legend.labelMonths(), 12);
    EXPECT_EQ(months.count(), 0);
    EXPECT_EQ(view.style().labelMonths, 12);
    QTest::keyClick(legend.monthsSpin, Qt::Key_Backspace);
    QTest::keyClicks(legend.monthsSpin, "24");
    // Typing "24" passes through "2", which is valid too, so more than one signal may arrive and
    // only the last is compared.
    ASSERT_GE(months.count(), 1);
    EXPECT_EQ(months.last().at(0).toInt(), 24);
    EXPECT_EQ(legend.months(), 24);
    EXPECT_EQ(view.style().labelMonths, 24);
}

TEST_F(GraphLegendTest, GridBoxClickedInHintModeShowsHelpAndDoesNotRedraw) {
    QSignalSpy clicked(&legend, &GraphLegend::showGridClicked);
    hints.on = true;
    QTest::mouseClick(legend.showGridCheck, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    ASSERT_EQ(hints.asked.size(), 1u);
    EXPECT_EQ(hints.asked[0], legend.showGridCheck);
    EXPECT_FALSE(legend.showGrid()); // the tick still changes
    EXPECT_FALSE(view.style().showGrid);

    hints.on = false;
    // The click in hint mode left the box unticked, so this one ticks it and the signal carries
    // true.
    QTest::mouseClick(legend.showGridCheck, Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked.last().at(0).toBool());
}

TEST_F(GraphLegendTest, ControlsCarryTheirNamesHintsAndTopics) {
    struct Case {
        QWidget* control;
        const char* name;
        int topic;
    } cases[] = {{legend.monthsSpin, "monthsSpin", 161},
                 {legend.showGridCheck, "showGridCheck", 162},
                 {legend.average1Label, "average1Label", 163},
                 {legend.average2Label, "average2Label", 164}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.control->objectName(), c.name);
        EXPECT_EQ(c.control->property("helpTopic").toInt(), c.topic) << c.name;
        EXPECT_EQ(legend.findChild<QWidget*>(c.name), c.control);
    }
    EXPECT_EQ(legend.monthsSpin->minimum(), 1);
    EXPECT_EQ(legend.monthsSpin->maximum(), 36);
    EXPECT_EQ(legend.months(), 36);
    EXPECT_TRUE(legend.showGrid());
    EXPECT_EQ(legend.showGridCheck->text(), "&Grid");
    // Nothing overlaps: each control starts right of the one before.
    QWidget* row[] = {legend.monthsLabel, legend.monthsSpin, legend.showGridCheck,
                      legend.average1Label, legend.average2Label};
    // QRect::right() is x + width - 1, so neighbours that touch without sharing a pixel pass.
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(row[i]->x(), row[i - 1]->geometry().right()) << i;
}

} // namespace
} // namespace sv
