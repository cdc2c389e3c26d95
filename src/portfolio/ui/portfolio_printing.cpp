#include "portfolio_printing.h"

#include "portfolio/portfolio_printout.h"
#include "portfolio/portfolio_total.h"
#include "short_date_form.h"
#include "ui/qt_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace sv {

namespace {

constexpr int PrintResolution = 600;

QFont printFont(int pointSize, bool underline) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPointSize(pointSize);
    font.setUnderline(underline);
    return font;
}

} // namespace

QString portfolioJobTitle(const QString& name, const QDate& date) {
    return fromCp1252(
        portfolioPrintTitle(toCp1252(name), purchaseDateText(date, shortDateFormat())));
}

bool printPortfolio(QPrinter& printer, const PortfolioGrid& grid, const QString& title) {
    printer.setPageOrientation(QPageLayout::Portrait);
    // The layout's fixed steps (title at 100, headings at 250, lines from 350) suit a
    // 600-dpi page: finer, the title and headings would run into each other; coarser, the
    // ten columns would not fit across A4.
    printer.setResolution(PrintResolution);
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
    const std::string cp1252Title = toCp1252(title);
    const std::string total = updatePortfolioTotal(grid);
    std::vector<PrintedText> texts = portfolioPrintout(grid, cp1252Title, layout, total);
    // The positions are device units: on a printer too coarse for them (or a narrow page) the
    // whole layout is scaled down so that every column stays on the page.
    if (const int right = printoutRightEdge(texts, layout); right > page.width()) {
        const double scale = static_cast<double>(page.width()) / right;
        layout.pageWidth = right;
        layout.pageHeight = static_cast<int>(page.height() / scale);
        texts = portfolioPrintout(grid, cp1252Title, layout, total);
        painter.scale(scale, scale);
    }
    painter.setPen(Qt::black);
    int onPage = 0;
    for (const PrintedText& text : texts) {
        for (; onPage < text.page; ++onPage)
            printer.newPage();
        painter.setFont(printFont(text.pointSize, text.underline));
        // Positions are the top-left corners of the texts.
        painter.drawText(QRect(text.x, text.y, layout.pageWidth, layout.pageHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, fromCp1252(text.text));
    }
    return painter.end();
}

} // namespace sv
