#pragma once

#include "portfolio/portfolio_grid.h"

#include <QDate>
#include <QString>

class QPrinter;

namespace sv {

// Returns the print job's title: Portfolio "NAME" on the date in the short date form.
QString portfolioJobTitle(const QString& name, const QDate& date);

// Prints the grid on the printer in portrait, in Times New Roman (or the closest serif
// installed), as the printout layout places each text in the printer's device units.
// Returns false when the printer could not be started.
bool printPortfolio(QPrinter& printer, const PortfolioGrid& grid, const QString& title);

} // namespace sv
