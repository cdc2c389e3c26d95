/*
 * Renders the chart view into an image and compares single pixels, counts of a colour and the
 * extent of dark pixels with positions from GraphGeometry, valueTicks and monthDivisions. Those
 * positions are worked out here from the model, size and font that the view uses, so the test's
 * model and the view's must be replaced together. A second fixture puts the view in a window and
 * presses and moves the mouse to check the label that gives a day's date and price.
 */
#include "chart/graph_scale.h"
#include "chart/ui/graph_view.h"
#include "fake_hints.h"
#include "support/chart_fixture.h"
#include "ui/qt_text.h"

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::pence;

// At this size the value axis is column 48, the time axis is row 352 (369 - 17) and the last plot
// column is 430 (441 - 11). That leaves 383 columns for the days, counting the axis column.
constexpr int W = 441;
constexpr int H = 369;
const QColor Black(0, 0, 0), White(255, 255, 255), Silver(192, 192, 192);

// A share wandering between 100 and 110 pence, with 28- and 87-day simple averages.
GraphModel wanderingModel(int months) {
    // 7 and 11 share no factor, so the pence run through all eleven values in eleven days (0, 7,
    // 3, 10, 6 and so on above 100), and the second argument adds 0 to 3 quarters. The price jumps
    // daily while the averages stay smooth.
    const auto share = testing::shareOf([](int d) { return pence(100 + (d * 7) % 11, d % 4); });
    return calculateGraph(share, {28, 87, true}, months);
}

QImage render(GraphView& view, qreal ratio = 1, int width = W) {
    view.resize(width, H);
    // The image is sized in device pixels, 882 by 738 at ratio 2, and pixelColor counts in them
    // too. Callers must scale logical coordinates themselves.
    QImage image(QSize(width, H) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // Green is used by no check, so a pixel the view leaves unpainted cannot pass for black, white
    // or silver.
    image.fill(Qt::green);
    view.render(&image);
    return image;
}

int countColour(const QImage& image, const QColor& colour) {
    int count = 0;
    // Only exact matches count; the blended edge pixels of a smoothed line are left out.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

TextWidth widthIn(const GraphView& view) {
    const QFontMetrics metrics(view.font());
    // The metrics are copied into the returned function, which therefore stays valid after this
    // call.
    return [metrics](std::string_view text) { return metrics.horizontalAdvance(fromCp1252(text)); };
}

struct GraphViewTest : ::testing::Test {
    GraphView view;
    GraphModel model = wanderingModel(12);
    GraphViewTest() {
        view.setModel(model);
        view.setLabelMonths(12);
    }
    // Reads the model as it is now: a test that assigns another must also hand it to
    // view.setModel, or positions and picture disagree.
    GraphGeometry geometry() const { return GraphGeometry(model, W, H); }
};

// The axes are probed at their ends and one pixel beyond: the value axis starts at row 10, so row
// 9 is white, and the time axis ends at column 430, so 431 is white.
TEST_F(GraphViewTest, DrawsFrameAndAxesOnTheirPixels) {
    const QImage image = render(view);
    const int y0 = H - 17;
    EXPECT_EQ(image.pixelColor(0, 0), Black);
    EXPECT_EQ(image.pixelColor(W - 1, H - 1), Black);
    EXPECT_EQ(image.pixelColor(1, 1), White);
    for (int y : {10, 100, y0})
        EXPECT_EQ(image.pixelColor(48, y), Black) << y;
    EXPECT_EQ(image.pixelColor(48, 9), White);
    for (int x : {48, 200, W - 11})
        EXPECT_EQ(image.pixelColor(x, y0), Black) << x;
    EXPECT_EQ(image.pixelColor(W - 10, y0), White);
    EXPECT_EQ(image.pixelColor(47, 100), White);
}

TEST_F(GraphViewTest, DrawsTheSilverGridOnlyWhenAsked) {
    const auto ticks = valueTicks(model, geometry(), widthIn(view));
    const auto divisions = monthDivisions(model, geometry(), 12, widthIn(view));
    ASSERT_GT(ticks.size(), 2u);
    ASSERT_GT(divisions.size(), 2u);
    // The grid is probed at the plot's far edges, the marks outside it: column 44 is left of the
    // value axis and row 364 (H - 5) is below the time axis. Hiding the grid must therefore change
    // the first pair and leave the second.
    const int tickY = ticks[1].y;
    QImage image = render(view);
    EXPECT_EQ(image.pixelColor(W - 11, tickY), Silver);
    EXPECT_EQ(image.pixelColor(divisions[1].x, 11), Silver);
    EXPECT_EQ(image.pixelColor(divisions[1].x, H - 5), Black);
    EXPECT_EQ(image.pixelColor(44, tickY), Black);

    view.setShowGrid(false);
    image = render(view);
    EXPECT_EQ(countColour(image, Silver), 0);
    EXPECT_EQ(image.pixelColor(W - 11, tickY), White);
    EXPECT_EQ(image.pixelColor(44, tickY), Black);             // ticks stay
    EXPECT_EQ(image.pixelColor(divisions[1].x, H - 5), Black); // and month marks
}

TEST_F(GraphViewTest, DrawsTheLinesInTheirColours) {
    QImage image = render(view);
    const GraphGeometry g = geometry();
    for (int day : {600, 700, 749})
        EXPECT_EQ(image.pixelColor(g.x(day), g.y(model.graphSeries[day].price)), Black) << day;
    // The plot is 383 columns wide. A threshold of 150 leaves room for stretches that are blended
    // or covered by another line.
    EXPECT_GT(countColour(image, QColor(255, 0, 0)), 150);
    EXPECT_GT(countColour(image, QColor(0, 0, 255)), 150);

    view.setAverageColours(QColor(0, 128, 0), QColor(255, 0, 255));
    image = render(view);
    EXPECT_EQ(countColour(image, QColor(255, 0, 0)), 0);
    EXPECT_EQ(countColour(image, QColor(0, 0, 255)), 0);
    EXPECT_GT(countColour(image, QColor(0, 128, 0)), 150);
    EXPECT_GT(countColour(image, QColor(255, 0, 255)), 150);
}

// Returns the columns of the leftmost and rightmost dark pixels in the label band of a month.
std::pair<int, int> inkSpan(const QImage& image, int from, int to) {
    // Both stay -1 if the band holds no dark pixel.
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
        for (int y = H - 15; y < H - 1; ++y)
            if (image.pixelColor(x, y).lightness() < 128) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

TEST_F(GraphViewTest, WritesMonthLabelsCentredInTheirStretches) {
    struct Case {
        int months;
        std::size_t letters;
    } cases[] = {{36, 1}, {12, 3}};
    for (const Case& c : cases) {
        model = wanderingModel(c.months);
        view.setModel(model);
        view.setLabelMonths(c.months);
        const QImage image = render(view);
        const auto divisions = monthDivisions(model, geometry(), c.months, widthIn(view));
        const QFontMetrics metrics(view.font());
        int labelled = 0;
        // A label's stretch ends at the next division, so the last division has none. Writing i +
        // 1 < size() also keeps an empty list from wrapping round.
        for (std::size_t i = 0; i + 1 < divisions.size(); ++i) {
            if (!divisions[i].labelShown) continue;
            EXPECT_EQ(divisions[i].label.size(), c.letters);
            // The search starts one column after this month's mark and stops before the next one,
            // so the marks do not count as ink.
            const auto [first, last] = inkSpan(image, divisions[i].x + 1, divisions[i + 1].x);
            const int width = metrics.horizontalAdvance(fromCp1252(divisions[i].label));
            // Smoothed glyph edges may reach one pixel past the text's box.
            EXPECT_GE(first, divisions[i].labelX - 1) << c.months << " months, label " << i;
            EXPECT_LE(last, divisions[i].labelX + width) << c.months << " months, label " << i;
            EXPECT_GT(last - first, width / 2) << c.months << " months, label " << i;
            ++labelled;
        }
        // Keeps the loop from passing by skipping labels: 36 months need at least 19 and 12 months
        // at least 7.
        EXPECT_GT(labelled, c.months / 2) << c.months;
    }
}

TEST_F(GraphViewTest, StaysOnePixelWideAndAlignedAtDoubleResolution) {
    const QImage image = render(view, 2);
    const int y0 = H - 17;
    const GraphGeometry g = geometry();
    const int row = 2 * g.y(model.graphHigh - 0.1f); // a row of the axis clear of labels
    // Logical column 48 becomes device columns 96 and 97; the white pixels on both sides show that
    // the line is neither wider nor shifted by half a pixel.
    EXPECT_EQ(image.pixelColor(95, row), White);
    EXPECT_EQ(image.pixelColor(96, row), Black);
    EXPECT_EQ(image.pixelColor(97, row), Black);
    EXPECT_EQ(image.pixelColor(98, row), White);
    const int column = 2 * (W - 12);
    EXPECT_EQ(image.pixelColor(column, 2 * y0 - 1), White);
    EXPECT_EQ(image.pixelColor(column, 2 * y0), Black);
    EXPECT_EQ(image.pixelColor(column, 2 * y0 + 1), Black);
    EXPECT_EQ(image.pixelColor(column, 2 * y0 + 2), White);
}

TEST(GraphViewDoubleResolution, PriceLineCoversWholeLogicalPixels) {
    GraphView view;
    view.setLabelMonths(36);
    // The average of a constant price is that price, so all three lines fall in one row, and black
    // there shows that the price line lies on top.
    const GraphModel flat =
        calculateGraph(testing::shareOf([](int) { return pence(100); }), {28, 87, true}, 36);
    view.setModel(flat);
    const QImage image = render(view, 2);
    const int y = GraphGeometry(flat, W, H).y(100);
    for (int x : {100, 250, 400}) {
        EXPECT_NE(image.pixelColor(2 * x, 2 * y - 1), Black) << x;
        EXPECT_EQ(image.pixelColor(2 * x, 2 * y), Black) << x;
        EXPECT_EQ(image.pixelColor(2 * x + 1, 2 * y + 1), Black) << x;
        EXPECT_NE(image.pixelColor(2 * x, 2 * y + 2), Black) << x;
    }
}

// A share that held at 863 pence, after an early low of 100, and fell to 123 on the last day.
ChartSubject fallenOnTheLastDay() {
    auto share = testing::shareOf([](int d) {
        // The low of 100 on day 0 stretches the scale below 123, which keeps the foot of the fall
        // off the time axis.
        return pence(d == 0 ? 100 : d == DayCount - 1 ? 123 : 863);
    });
    share.dates[DayCount - 1] = packDate(14, 7, 6);
    return share;
}

TEST(GraphViewLatestDay, ASharpFallIsDrawnDownToTheLastPrice) {
    const GraphModel model = calculateGraph(fallenOnTheLastDay(), {28, 87, true}, 36);
    struct Case {
        int width;
        qreal ratio;
    } cases[] = {{441, 1}, {441, 2}, {334, 1}, {432, 1}, {600, 1}};
    for (const Case& c : cases) {
        GraphView view;
        view.setModel(model);
        const QImage image = render(view, c.ratio, c.width);
        const GraphGeometry g(model, c.width, H);
        const int x = g.x(DayCount - 1);
        const int y = g.y(123);
        EXPECT_LE(x, c.width - 11) << c.width; // inside the plot, left of the margin
        ASSERT_LT(y, g.baseLine() - 5) << "clear of the axis";
        const auto at = [&](int px, int py) {
            return image.pixelColor(static_cast<int>(px * c.ratio), static_cast<int>(py * c.ratio));
        };
        EXPECT_EQ(at(x, y), Black) << c.width << " at " << c.ratio;
        EXPECT_EQ(at(x, y - 1), Black) << c.width << " at " << c.ratio; // the fall reaches it
        EXPECT_NE(at(x, y + 1), Black) << c.width << " at " << c.ratio; // and stops there
    }
}

TEST(GraphViewBlank, AShareWithoutPricesAndNoModelGiveAWhiteBox) {
    GraphView view;
    // 439 x 367 = 161113 pixels, everything inside the one-pixel frame: no axes, ticks or labels
    // are drawn.
    EXPECT_EQ(countColour(render(view), White), (W - 2) * (H - 2));
    view.setModel(calculateGraph(testing::shareOf([](int) { return PackedPrice{0}; }), {}, 36));
    EXPECT_EQ(countColour(render(view), White), (W - 2) * (H - 2));
}

struct GraphTipTest : ::testing::Test {
    QWidget window;
    // The window owns the view. The tip's geometry is in window coordinates, so the checks add the
    // view's offset of 376 and 96.
    GraphView* view = new GraphView(&window);
    testing::FakeHints hints{&window};
    GraphTipTest() {
        window.resize(900, 600);
        view->setGeometry(376, 96, W, H);
        window.show();
        auto share = testing::shareOf([](int) { return pence(123, 2); });
        // Twelve months show the last 250 days, so day 100 of the window is this index of the
        // share.
        share.dates[DayCount - 250 + 100] = packDate(7, 3, 5);
        view->setModel(calculateGraph(share, {}, 12));
    }
    // The x of the pointer that points at day 100 of the 250-day window.
    static int xOfDay100() { return 48 + 100 * (W - 58) / 250; }
};

TEST_F(GraphTipTest, ShowsDateAndPriceWhileTheButtonIsHeld) {
    QLabel* tip = window.findChild<QLabel*>("graphTipLabel");
    ASSERT_EQ(tip, view->graphTipLabel);
    EXPECT_TRUE(tip->isHidden());
    const QPoint at(xOfDay100(), 100);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QString::fromUtf8("7-Mar-2005: 123\u00BD"));
    // right() and bottom() are the last pixels inside, hence the + 1. With the pointer at 201, 100
    // the tip ends at 592 across and 234 down.
    EXPECT_EQ(tip->geometry().right() + 1, 376 + at.x() + 15);
    EXPECT_EQ(tip->geometry().bottom() + 1, 96 + at.y() + 38);

    QTest::mouseMove(view, at + QPoint(30, 5));
    // The price is the same every day, so only the date can change the text; 30 pixels are about
    // 19 days.
    EXPECT_NE(tip->text(), QString::fromUtf8("7-Mar-2005: 123\u00BD"));
    EXPECT_EQ(tip->geometry().right() + 1, 376 + at.x() + 30 + 15);

    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    EXPECT_TRUE(tip->isHidden());
}

TEST_F(GraphTipTest, NoTipOutsideThePlot) {
    // One point beyond each side: left of the axis, right of column 430, on the top frame row and
    // below the time axis.
    for (QPoint at : {QPoint(47, 100), QPoint(W - 10, 100), QPoint(200, 0), QPoint(200, H - 2)}) {
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        EXPECT_TRUE(view->graphTipLabel->isHidden()) << at.x() << "," << at.y();
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    }
    // Moving out of the plot while held leaves the tip as it was.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(xOfDay100(), 100));
    const QRect place = view->graphTipLabel->geometry();
    QTest::mouseMove(view, QPoint(20, 100));
    EXPECT_TRUE(view->graphTipLabel->isVisible());
    EXPECT_EQ(view->graphTipLabel->geometry(), place);
}

TEST_F(GraphTipTest, ThePlotsLastColumnShowsTheLastDay) {
    // At 36 months on 441 pixels the last day shares column 430 with the day before.
    view->setModel(calculateGraph(fallenOnTheLastDay(), {}, 36));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(W - 11, 100));
    ASSERT_TRUE(view->graphTipLabel->isVisible());
    // The day before cost 863, so the price alone tells which of the two days was chosen.
    EXPECT_EQ(view->graphTipLabel->text(), "14-Jul-2006: 123");
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(W - 11, 100));
}

TEST_F(GraphTipTest, HintModeShowsHelpInsteadOfTheTip) {
    hints.on = true;
    // The press by itself must bring the help; no release is sent.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(xOfDay100(), 100));
    EXPECT_TRUE(view->graphTipLabel->isHidden());
    ASSERT_EQ(hints.asked.size(), 1u);
    EXPECT_EQ(hints.asked[0], view);
    EXPECT_EQ(view->property("helpTopic").toInt(), 160);
}

} // namespace
} // namespace sv
