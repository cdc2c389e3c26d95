// stockvane-cli: the analysis lists of the window, for scripts, read from a prices file.
#include "backtest_command.h"
#include "cli_commands.h"
#include "optimise_command.h"
#include "store/prices_file.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* Usage =
    "usage: stockvane-cli [--file PATH] [--format text|csv] COMMAND [options]\n"
    "  shares     [--scope N] [--threshold T]\n"
    "  averages   [--avg1 N] [--avg2 N] [--exp] [--crossing M | --no-crossing]\n"
    "             [--rising] [--falling] [--scope N] [--threshold T]\n"
    "  movers     [--from YYYY-MM-DD | --period day|week|month|quarter|year|2years|3years]\n"
    "             [--to YYYY-MM-DD] [--scope N] [--threshold T]\n"
    "  highs-lows [--within P] [--months M] [--scope N] [--threshold T]\n"
    "  recent     [--days D] [--scope N] [--threshold T]\n"
    "  delisted\n"
    "  portfolio  FILE [--avg1 N] [--avg2 N] [--exp] [--sort F [--descending]] [--out CSV]\n"
    "  demo-portfolio FILE.dat [--holdings N]\n"
    "  backtest   [--share NAME | --scope N --threshold T [--details] | --yahoo CSV]\n"
    "             [--avg1 N] [--avg2 N] [--exp] [--months M] [--buy-parallel]\n"
    "             [--sell-parallel] [--spread [--imr P] [--maxbet P]\n"
    "             [--direction long|short|both]]\n"
    "  optimise   --measure avg|overall (--share NAME [--scope N --threshold T] | --yahoo CSV)\n"
    "             [--exp] [--months M] [--buy-parallel] [--sell-parallel]\n"
    "             [--spread [--imr P] [--maxbet P] [--direction long|short|both]] [--map PNG]\n"
    "--file and --format may also follow the command. The prices file defaults to\n"
    "./stockvane.dat; scope N is 0 (all shares) to 5. portfolio prints the export lines of\n"
    "FILE valued against the prices file, then its total; --out writes the export file\n"
    "(Windows-1252, CR LF) instead of printing the lines. demo-portfolio writes a new\n"
    "portfolio file of a dozen shares bought a year ago. backtest prints the report of a\n"
    "run on one share, on every share in scope (without --share, or with the category\n"
    "average's name) or on a Yahoo price file; it defaults to averages 1 and 5 over 36 months.\n"
    "optimise tries every pair of average lengths a < b up to 199 on the share (or the\n"
    "category average's name) or the Yahoo file, prints the report of the best pair and one\n"
    "line \"a b value\" per pair; --map writes the grey map of the values as a PNG file.\n";

sv::CalendarDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void writeExportFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write the export file " + path);
}

int run(const std::vector<std::string>& args) {
    using namespace sv::cli;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage;
        return 0;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "stockvane-cli " << STOCKVANE_VERSION << "\n";
        return 0;
    }
    CommandLine line = splitCommandLine(args);
    std::string portfolio;
    if (line.command == "portfolio" || line.command == "demo-portfolio")
        portfolio = takePortfolioFile(line.command, line.options);
    const Options options(line.options, commandOptions(line.command));
    const std::string format = options.value("format").value_or("text");
    if (format != "text" && format != "csv") throw UsageError("--format must be text or csv");
    const std::string path = options.value("file").value_or(sv::CurrentPricesFile);
    if (line.command == "backtest" || line.command == "optimise") {
        // A Yahoo run needs no prices file, so it is read only when the run asks for it.
        std::optional<sv::PriceStore> store;
        const auto loadStore = [&]() -> const sv::PriceStore& {
            store = sv::readPricesFile(path);
            if (!store) throw UsageError("cannot read the prices file " + path);
            return *store;
        };
        writeLines(std::cout, line.command == "backtest" ? backtestCommand(options, loadStore)
                                                         : optimiseCommand(options, loadStore));
        return 0;
    }
    const auto store = sv::readPricesFile(path);
    if (!store) throw UsageError("cannot read the prices file " + path);
    if (line.command == "demo-portfolio") {
        writeDemoPortfolio(options, portfolio, *store);
        return 0;
    }
    if (line.command == "portfolio") {
        const PortfolioReport report = portfolioReport(options, portfolio, *store);
        if (const auto out = options.value("out"))
            writeExportFile(*out, report.exportBytes);
        else
            writeLines(std::cout, report.lines);
        writeLines(std::cout, {report.total});
        return 0;
    }
    const auto lists = runCommand(line.command, options, *store, localToday());
    if (format == "csv")
        writeCsv(std::cout, lists);
    else
        writeText(std::cout, lists);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run({argv + 1, argv + argc});
    } catch (const sv::cli::UsageError& error) {
        std::cerr << "stockvane-cli: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "stockvane-cli: " << error.what() << "\n";
        return 1;
    }
}
