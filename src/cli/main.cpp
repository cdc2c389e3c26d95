// stockvane-cli: the analysis lists of the window, for scripts, read from a prices file.
#include "cli_commands.h"
#include "store/prices_file.h"

#include <ctime>
#include <iostream>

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
    "--file and --format may also follow the command. The prices file defaults to\n"
    "./stockvane.dat; scope N is 0 (all shares) to 5.\n";

sv::CalendarDate localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int run(const std::vector<std::string>& args) {
    using namespace sv::cli;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Usage;
        return 0;
    }
    const CommandLine line = splitCommandLine(args);
    const Options options(line.options, commandOptions(line.command));
    const std::string format = options.value("format").value_or("text");
    if (format != "text" && format != "csv") throw UsageError("--format must be text or csv");
    const std::string path = options.value("file").value_or(sv::CurrentPricesFile);
    const auto store = sv::readPricesFile(path);
    if (!store) throw UsageError("cannot read the prices file " + path);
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
