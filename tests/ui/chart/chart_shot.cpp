// Saves a picture of the chart widgets as the main window arranges them, for a share of a
// prices file: chart_shot <stockvane.dat> <picture.png> [share name] [--tip] [--months=N]
#include "chart/graph_model.h"
#include "chart/ui/graph_legend.h"
#include "chart/ui/graph_title_label.h"
#include "chart/ui/graph_view.h"
#include "chart/ui/price_grid.h"
#include "store/prices_file.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>

namespace {

// Returns the first live share priced on every day, else the last row.
int pickShare(const sv::PriceStore& store) {
    for (int row = store.delistedCount; row < store.shareCount(); ++row) {
        const auto& prices = store.priceRows[static_cast<std::size_t>(row)];
        if (std::all_of(prices.begin(), prices.end(), [](sv::PackedPrice p) { return p != 0; }))
            return row;
    }
    return store.shareCount() - 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: chart_shot <stockvane.dat> <picture.png> [share] [--tip] [--months=N]\n");
        return 2;
    }
    const auto store = sv::readPricesFile(argv[1]);
    if (!store || store->shareCount() == 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    bool tip = false;
    int months = 36;
    int named = -1;
    for (int i = 3; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--tip")
            tip = true;
        else if (arg.startsWith("--months="))
            months = arg.mid(9).toInt();
        else
            named = store->shareIndex(sv::nameSlot(argv[i]));
    }
    const sv::ChartSubject subject =
        sv::shareSubject(*store, named >= 0 ? named : pickShare(*store));

    // The right-hand side of the main window at its design size, shifted to the left edge.
    QWidget window;
    window.resize(457, 500);
    QLabel* title = sv::makeGraphTitleLabel(&window);
    title->setGeometry(8, 16, 441, 20);
    auto* grid = new sv::PriceGrid(&window);
    grid->setGeometry(8, 40, 441, 54);
    auto* view = new sv::GraphView(&window);
    view->setGeometry(8, 96, 441, 369);
    auto* legend = new sv::GraphLegend(&window);
    legend->move(8 + 441 / 2 + 260 - 376, 469);
    legend->monthsSpin->setValue(months);
    sv::connectGraphLegend(legend, view);

    const sv::AverageSettings averages; // 28 and 87 days, simple
    legend->showAverageLengths(averages);
    view->setModel(sv::calculateGraph(subject, averages, legend->months()));
    sv::showGraphTitle(title, subject);
    grid->populatePriceGrid(subject);
    window.show();
    grid->showLatestDay();
    if (tip) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 120), QPointF(300, 120),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
