#pragma once

#include "backtest/research/market_ranking.h"

#include <QAbstractTableModel>

namespace sv {

// The rows of a market-wide optimisation for rankingTable: share, the two lengths, the value,
// the trades, and the out-of-sample value when the check ran. Numbers sort as numbers
// (SortRole), names as text.
class RankingModel final : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Share, First, Second, Value, Trades, OutOfSample };
    static constexpr int SortRole = Qt::UserRole;

    explicit RankingModel(QObject* parent = nullptr);

    void setRanking(MarketRanking ranking);
    const RankedShare& share(int row) const { return ranking_.shares[std::size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QVariant value(const RankedShare& share, int column) const;

    MarketRanking ranking_;
    bool outOfSample_ = false;
};

} // namespace sv
