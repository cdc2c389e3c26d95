#pragma once

#include <QHeaderView>

namespace sv {

// The portfolio grid's title row: each title word-wrapped and centred from the top of its
// cell, so that long titles such as "Date of Purchase" stand on two lines.
class PortfolioTitleHeader final : public QHeaderView {
    Q_OBJECT
  public:
    explicit PortfolioTitleHeader(QWidget* parent = nullptr);

    // Paints one title cell: the header background, then the wrapped title.
    static void paintTitle(QPainter* painter, const QWidget* widget, const QRect& rect,
                           const QString& title);

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace sv
