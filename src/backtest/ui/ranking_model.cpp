/*
 * Holds one market ranking and presents it as a flat table, a row per share. A new ranking
 * replaces the old one whole, and whether it was checked out of sample decides the number of
 * columns. Each cell starts as a raw value, which data() hands out unchanged for sorting and
 * dresses with a per cent sign or alignment for display.
 */
#include "ranking_model.h"

#include "ui/qt_text.h"

namespace sv {

RankingModel::RankingModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reset brackets both changes because the column count may change along with the rows, and
// views must drop their old indexes.
void RankingModel::setRanking(MarketRanking ranking) {
    beginResetModel();
    ranking_ = std::move(ranking);
    // The first share speaks for all of them; an empty ranking has no such column.
    outOfSample_ = !ranking_.shares.empty() && ranking_.shares.front().outOfSample.has_value();
    endResetModel();
}

int RankingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(ranking_.shares.size());
}

int RankingModel::columnCount(const QModelIndex& parent) const {
    // OutOfSample is the last column, number 5, so there are 6 columns with it and 5 without.
    return parent.isValid() ? 0 : (outOfSample_ ? OutOfSample + 1 : OutOfSample);
}

QVariant RankingModel::value(const RankedShare& share, int column) const {
    switch (column) {
    case Share:
        return fromCp1252(share.name).trimmed();
    case First:
        return share.best.first;
    case Second:
        return share.best.second;
    case Value:
        return share.best.value;
    case Trades:
        return share.best.trades;
    case OutOfSample:
        // A share without a profitable pair before the split has nothing to check.
        if (share.outOfSample && share.outOfSample->inSample.found())
            return share.outOfSample->outOfSampleValue;
        break;
    }
    return {};
}

QVariant RankingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const RankedShare& share = ranking_.shares[std::size_t(index.row())];
    const QVariant v = value(share, index.column());
    // A missing value sorts as the smallest int, so in descending order it comes after the real
    // figures instead of among them.
    if (role == SortRole) return v.isValid() ? v : QVariant(std::numeric_limits<int>::min());
    if (role == Qt::TextAlignmentRole && index.column() != Share)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    // A value of 12 shows as "12%", while a missing one stays blank rather than turning into "0%".
    if ((index.column() == Value || index.column() == OutOfSample) && v.isValid())
        return QStringLiteral("%1%").arg(v.toInt());
    return v;
}

QVariant RankingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case Share:
        return tr("Share");
    case First:
        return QStringLiteral("a");
    case Second:
        return QStringLiteral("b");
    case Value:
        return tr("Value");
    case Trades:
        return tr("Trades");
    case OutOfSample:
        return tr("Out of sample");
    }
    return {};
}

} // namespace sv
