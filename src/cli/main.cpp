// stockvane-cli: the analysis lists of the window, for scripts, read from a prices file.
#include "backtest_command.h"
#include "cli_commands.h"
#include "optimise_command.h"
#include "platform/civil_time.h"
#include "platform/safe_write.h"
#include "platform/terminal.h"
#include "platform/user_folders.h"
#include "settings/stockvane_folder.h"
#include "store/prices_file.h"
#include "window_folder_setting.h"

#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using sv::cli::FileError;
using sv::cli::Options;
using sv::cli::UsageError;

constexpr const char* Description =
    "The lists, portfolios and backtests of Stockvane, read from a prices file with the\n"
    "window's own code. Run stockvane-cli COMMAND --help for a command's options.";

// Adjacent literals join into one text, so both branches of the #ifdef must break off at the same
// word for the shared lines after them to read on. The exit statuses listed at the end are those
// of runCommandLine and guardedMain.
constexpr const char* Footer =
    "--file, --folder and --format may stand before the command as well as after it. The\n"
    "prices file is --file, else stockvane.dat of the Stockvane folder: --folder, else\n"
#ifdef _WIN32
    // This build reads no window settings, and the home folder is the user's profile.
    "%STOCKVANE_HOME%, else the working folder when it holds stockvane.dat, else\n"
    "%USERPROFILE%\\Stockvane. portfolio prints the export lines of FILE valued\n"
#else
    "$STOCKVANE_HOME, else the folder the window last used, else the working folder when it\n"
    "holds stockvane.dat, else ~/Stockvane. portfolio prints the export lines of FILE valued\n"
#endif
    "against the prices file, then its total; --out writes the export file (Windows-1252,\n"
    "CR LF) instead of printing the lines. demo-portfolio writes a new portfolio file of a\n"
    "dozen shares bought a year ago. backtest prints the report of a run on one share, on\n"
    "every share in scope (without --share, or with the category average's name) or on a\n"
    "Yahoo price file; it defaults to averages 1 and 5 over 36 months. optimise tries every\n"
    "pair of average lengths a < b up to 199 on the share (or the category average's name)\n"
    "or the Yahoo file, prints the report of the best pair and one line \"a b value\" per\n"
    "pair; --map writes the grey map of the values as a PNG file. optimise --all prints\n"
    "\"NAME a b value trades\" for every share in scope, --holdout F checks the best pair on\n"
    "the last fraction F of the days, and backtest --stats adds the run's statistics.\n"
    "Exit status: 0 done, 1 an input file could not be read or an output could not be\n"
    "written, 2 a usage error.";

// std::tm counts years from 1900 and months from 0, so 2 March 2024 arrives as 124, 2, 2 and
// leaves as 2024, 3, 2.
sv::CalendarDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    local = sv::platform::localTime(now);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Written whole or not at all: a full disk leaves the user's earlier file as it was.
void writeExportFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    const auto written = sv::platform::writeReplacing(path, bytes);
    if (!written)
        throw FileError("cannot write the export file " + path + ": " + written.failure().reason);
}

// A variable that is set but empty counts as unset, so the search goes on to the next source
// instead of using an empty path.
std::optional<std::filesystem::path> pathOrNone(const char* text) {
    if (!text || !*text) return std::nullopt;
    return std::filesystem::path(text);
}

// The prices file: --file, else stockvane.dat of the Stockvane folder, found as the window
// finds it. The window's settings are read only when neither --folder nor $STOCKVANE_HOME
// names the folder.
std::filesystem::path pricesFilePath(const Options& options) {
    // --file settles the matter at once: --folder, the environment and the settings are not looked
    // at.
    if (const auto file = options.value("file")) return *file;
    // The sources are only gathered here; stockvaneFolder chooses among them. That is why the
    // environment is read even when --folder was given.
    sv::FolderSources sources;
    if (const auto folder = options.value("folder")) sources.option = *folder;
    sources.environment = pathOrNone(std::getenv("STOCKVANE_HOME"));
    if (!sources.option && !sources.environment) sources.lastUsed = sv::cli::windowLastFolder();
    std::error_code error;
    // The overload with an error code does not throw. A working folder that cannot be determined
    // gives an empty path, and the other sources can still be used.
    sources.workingFolder = std::filesystem::current_path(error);
    sources.homeFolder = sv::platform::homeFolder();
    return sv::stockvaneFolder(sources) / sv::CurrentPricesFile;
}

// Loads the whole store or throws FileError with the path and the reason, so callers need not test
// the result. The store is moved out of the local result, which is not used again.
sv::PriceStore loadStore(const Options& options) {
    const std::filesystem::path path = pricesFilePath(options);
    sv::Result<sv::PriceStore> read = sv::loadPricesFile(path);
    if (!read)
        throw FileError("cannot read the prices file " + path.string() + ": " + read.error());
    return std::move(*read);
}

// Runs one parsed command and returns the exit status. Failures leave as exceptions:
// runCommandLine turns a UsageError into status 2, and guardedMain reports other standard
// exceptions with status 1.
int runCommand(const std::string& command, const Options& options) {
    using namespace sv::cli;
    // The format is checked before any file is read, so a mistyped value is refused at once.
    const std::string format = options.value("format").value_or("text");
    if (format != "text" && format != "csv") throw UsageError("--format must be text or csv");
    if (command == "backtest" || command == "optimise") {
        // A Yahoo run needs no prices file, so it is read only when the run asks for it.
        std::optional<sv::PriceStore> store;
        // The lambda fills the outer optional and returns a reference into it, which stays valid
        // until this block ends. Each call reads the file again and replaces the store, so a
        // command should call it once and keep the reference.
        const auto storeOnDemand = [&]() -> const sv::PriceStore& {
            store = loadStore(options);
            return *store;
        };
        // The command returns its complete report before the first line is written, so a run that
        // throws leaves standard output empty.
        writeLines(std::cout, command == "backtest" ? backtestCommand(options, storeOnDemand)
                                                    : optimiseCommand(options, storeOnDemand));
        return 0;
    }
    std::string portfolio;
    // The file argument is settled before the prices file is loaded, so a missing or surplus name
    // is reported without reading it.
    if (command == "portfolio" || command == "demo-portfolio")
        portfolio = portfolioFileArgument(command, options);
    const sv::PriceStore store = loadStore(options);
    if (command == "demo-portfolio") {
        writeDemoPortfolio(options, portfolio, store);
        return 0;
    }
    if (command == "portfolio") {
        const PortfolioReport report = portfolioReport(options, portfolio, store);
        // With --out the lines go to the file and only the total is printed. The file is written
        // first, so a failed write throws before the total appears.
        if (const auto out = options.value("out"))
            writeExportFile(*out, report.exportBytes);
        else
            writeLines(std::cout, report.lines);
        writeLines(std::cout, {report.total});
        return 0;
    }
    // The qualification is needed: the plain name would find this two-argument function, which
    // hides the one in sv::cli.
    const auto lists = sv::cli::runCommand(command, options, store, localToday());
    if (format == "csv")
        writeCsv(std::cout, lists);
    else
        writeText(std::cout, lists);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Comes before any output, since the writers in cli_output.cpp produce UTF-8.
    sv::platform::useUtf8Console();
    const sv::cmdline::ToolSpec tool{"stockvane-cli",
                                     STOCKVANE_VERSION,
                                     Description,
                                     Footer,
                                     {"file", "folder", "format"},
                                     sv::cli::commandSpecs()};
    // The two wrappers nest: runCommandLine parses the words after the program name and handles
    // usage errors, while guardedMain catches what passes it and flushes the output, so a failed
    // write also ends in status 1.
    return sv::cmdline::guardedMain(tool.name, std::cout, std::cerr, [&] {
        return sv::cmdline::runCommandLine(tool, {argv + 1, argv + argc}, std::cout, std::cerr,
                                           runCommand);
    });
}
