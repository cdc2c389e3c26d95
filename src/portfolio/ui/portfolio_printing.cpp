#include "portfolio_printing.h"

#include "portfolio/portfolio_printout.h"
#include "short_date_form.h"
#include "ui/qt_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>


namespace sv {

namespace {

QFont printFont(int pointSize, bool underline) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSize(pointSize);
    font.setUnderline(underline);
    return font;
}

} // namespace

QString portfolioJobTitle(const QString& name, const QDate& date) {
    return fromCp1252(portfolioPrintTitle(toCp1252(name), purchaseDateText(date, shortDateFormat())));
}

bool printPortfolio(QPrinter& printer, const PortfolioGrid& grid, const QString& title) {
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const auto metrics = [&printer](int size, bool underline) {
        return QFontMetrics(printFont(size, underline), &printer);
    };
    PrintMetrics layout;
    layout.width = [&](const std::string& text, int size, bool underline) {
        return metrics(size, underline).horizontalAdvance(fromCp1252(text));
    };
    layout.lineHeight = metrics(14, true).boundingRect(QStringLiteral("W")).height();
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    layout.pageWidth = page.width();
    layout.pageHeight = page.height();
    painter.setPen(Qt::black);
    int onPage = 0;
    for (const PrintedText& text : portfolioPrintout(grid, toCp1252(title), layout)) {
        for (; onPage < text.page; ++onPage) printer.newPage();
        painter.setFont(printFont(text.pointSize, text.underline));
        // Positions are the top-left corners of the texts.
        painter.drawText(QRect(text.x, text.y, page.width(), page.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, fromCp1252(text.text));
    }
    return painter.end();
}

} // namespace sv
