#pragma once

#include <QString>

namespace sv {

// Makes a demo market in the folder as a first run of the run command does: the price
// server's demo database, a prices file five market days behind it and a demo portfolio,
// using the programs installed beside this one. Returns an empty text on success, else
// what went wrong.
QString createDemoHome(const QString& folder, const QString& programFolder);

} // namespace sv
