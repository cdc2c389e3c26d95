#pragma once

#include "backtest/backtest_statistics.h"

#include <QWidget>

class QLabel;

namespace sv {

// The capital (or winnings) of a run day by day against buying and holding, both on one
// scale: the run in blue, buy and hold in grey, the start level dotted.
class EquityCurve final : public QWidget {
    Q_OBJECT
  public:
    explicit EquityCurve(QWidget* parent = nullptr);
    void setStatistics(const BacktestStatistics& statistics);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    BacktestStatistics statistics_;
};

// Under the results: the figures of the last single backtest and its equity curve.
class StatisticsPanel final : public QWidget {
    Q_OBJECT
  public:
    explicit StatisticsPanel(QWidget* parent = nullptr);
    void setStatistics(const BacktestStatistics& statistics);
    QLabel* figures() const { return figures_; }

  private:
    QLabel* figures_;
    EquityCurve* curve_;
};

} // namespace sv
