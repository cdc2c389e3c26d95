/*
 * Draws the titles of a horizontal header: paintSection() takes each text from the model and hands
 * it to the static paintTitle(), which needs no header object and so can paint a title on another
 * widget too.
 */
#include "portfolio_title_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace sv {

PortfolioTitleHeader::PortfolioTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void PortfolioTitleHeader::paintTitle(QPainter* painter, const QWidget* widget, const QRect& rect,
                                      const QString& title) {
    // The option gets no text, so the style draws just the section's background.
    QStyleOptionHeader option;
    option.initFrom(widget);
    option.rect = rect;
    widget->style()->drawControl(QStyle::CE_HeaderSection, &option, painter, widget);
    painter->save();
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(rect.adjusted(1, 1, -1, 0),
                      Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    painter->restore();
}

void PortfolioTitleHeader::paintSection(QPainter* painter, const QRect& rect,
                                        int logicalIndex) const {
    if (!rect.isValid()) return;
    paintTitle(painter, this, rect, model()->headerData(logicalIndex, orientation()).toString());
}

} // namespace sv
