#pragma once

#include "cli_options.h"
#include "cli_output.h"
#include "dates/calendar_date.h"
#include "store/price_store.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sv::cli {

// The commands of the tool, each turning its options into the lists the window would show
// for the same settings. Options missing take the window's defaults.

// Returns every command with its options, in the order the help lists them.
std::vector<cmdline::CommandSpec> commandSpecs();

// Returns the lists of the command over the store; `today` stands for the window's default
// finishing day of the risers and fallers. Throws UsageError for a bad option value.
std::vector<OutputList> runCommand(const std::string& command, const Options& options,
                                   const PriceStore& store, CalendarDate today);

// The loaded portfolio valued against the store, as its export would write it.
struct PortfolioReport {
    std::vector<std::string> lines;         // export lines, Windows-1252, no line ends
    std::vector<unsigned char> exportBytes; // the export file: the same lines ended by CR LF
    std::string total;                      // the total caption, Windows-1252
};

// Returns the one file named after the portfolio or demo-portfolio command; throws
// UsageError when there is none or more than one.
std::string portfolioFileArgument(const std::string& command, const Options& options);

// Reads the portfolio file, values it with the averages of the options (--avg1, --avg2,
// --exp) and sorts it by field --sort (0..9), --descending as Shift does in the window. Throws
// FileError when the file cannot be read or is damaged, UsageError for a bad option.
PortfolioReport portfolioReport(const Options& options, const std::filesystem::path& file,
                                const PriceStore& store);

// Writes a demo portfolio of --holdings (default 12) shares of the store, bought a year ago,
// into a new portfolio file. Throws UsageError when the file exists or is not a .dat file,
// FileError when it cannot be written.
void writeDemoPortfolio(const Options& options, const std::filesystem::path& file,
                        const PriceStore& store);

} // namespace sv::cli
