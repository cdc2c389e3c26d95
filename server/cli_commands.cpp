#include "cli_commands.h"

#include "cli_options.h"
#include "demo_market.h"
#include "http_server.h"
#include "ingest.h"
#include "market_builder.h"
#include "market_export.h"
#include "store/prices_file.h"
#include "store/safe_write.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

namespace sv::server {

namespace {

constexpr const char* Usage =
    "usage: stockvane-priceserver demo --db FILE [--shares N] [--seed S] [--end-date YYYY-MM-DD]\n"
    "       stockvane-priceserver export --db FILE (--date YYYY-MM-DD | --back N) --out FILE\n"
    "       stockvane-priceserver serve --db FILE [--host 127.0.0.1] [--port 8750]\n"
    "       stockvane-priceserver ingest --db FILE --date YYYY-MM-DD PRICES.csv"
    " [--corrections CORR.csv]\n";

CivilDate dateOption(const CliOptions& options, const std::string& name) {
    const std::string text = options.required(name);
    const auto date = parseIsoDate(text);
    if (!date || date->year < MarketYearBase || date->year > MarketYearBase + 127)
        throw UsageError("--" + name + " must be a date YYYY-MM-DD from 2000 to 2127, not " + text);
    return *date;
}

int demoCommand(const std::vector<std::string>& args, std::ostream& out) {
    const CliOptions options(args, {"db", "shares", "seed", "end-date"});
    const std::filesystem::path path = options.required("db");
    if (std::filesystem::exists(path))
        throw std::runtime_error(path.string() + " already exists; the demo makes a new market");

    DemoOptions demo;
    demo.shares = static_cast<int>(options.number("shares", demo.shares, 10, 20000));
    demo.seed = static_cast<std::uint64_t>(options.number("seed", 1, 0, 0x7FFFFFFFFFFFFFFF));
    if (options.value("end-date")) demo.endDate = dateOption(options, "end-date");

    const std::vector<DayInput> days = generateDemoMarket(demo);
    try {
        MarketDb db(path, true);
        MarketBuilder builder(db);
        Transaction transaction(db.database());
        for (const DayInput& day : days)
            if (std::string error = builder.addDay(day); !error.empty()) throw std::runtime_error(error);
        builder.saveState();
        transaction.commit();
        out << "Demo market: " << days.size() << " market days from " << isoText(days.front().date)
            << " to " << isoText(days.back().date) << ", " << builder.state().liveCount()
            << " shares quoted on the last day\n";
    } catch (...) {
        std::filesystem::remove(path);
        throw;
    }
    return 0;
}

// The export date: --date, or --back N market days before the market's last day.
CivilDate exportDate(const CliOptions& options, MarketDb& db) {
    if (options.value("date")) return dateOption(options, "date");
    const long back = options.number("back", -1, 0, 100000);
    if (back < 0) throw UsageError("option --date or --back is required");
    const std::vector<MarketDay> days = db.days();
    if (back >= static_cast<long>(days.size()))
        throw std::runtime_error("the market has only " + std::to_string(days.size()) + " days");
    return unpackMarketDate(days[days.size() - 1 - static_cast<std::size_t>(back)].date);
}

int exportCommand(const std::vector<std::string>& args, std::ostream& out) {
    const CliOptions options(args, {"db", "date", "back", "out"});
    const std::filesystem::path target = options.required("out");
    if (options.value("date")) dateOption(options, "date"); // usage errors before opening
    MarketDb db(options.required("db"), false);
    const CivilDate date = exportDate(options, db);
    const std::optional<PriceStore> store = replayToDate(db, packMarketDate(date));
    if (!store) throw std::runtime_error(isoText(date) + " is not a market day of this market");

    std::filesystem::path backup = target;
    backup += ".bak";
    writeWithBackup(target, backup, serialisePrices(*store));
    std::filesystem::remove(backup);
    out << "Exported " << store->shareCount() << " shares (" << store->delistedCount
        << " delisted) as of " << isoText(date) << " to " << target.string() << "\n";
    return 0;
}

int serveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CliOptions options(args, {"db", "host", "port"});
    if (!options.positional().empty())
        throw UsageError("unexpected argument " + options.positional()[0]);
    ServeOptions serve;
    serve.database = options.required("db");
    serve.host = options.value("host").value_or(serve.host);
    serve.port = static_cast<int>(options.number("port", serve.port, 0, 65535));
    return sv::server::serve(serve, out, err);
}

QuotesFile readQuotesFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw std::runtime_error("cannot open " + path);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        in.setstate(std::ios::badbit); // a folder opens, then fails on the first read
    }
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return {path, std::move(text)};
}

int ingestCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CliOptions options(args, {"db", "date", "corrections"});
    if (options.positional().size() != 1) throw UsageError("ingest takes one prices file");
    const CivilDate date = dateOption(options, "date");
    const std::string database = options.required("db");

    const QuotesFile prices = readQuotesFile(options.positional()[0]);
    std::optional<QuotesFile> corrections;
    if (auto path = options.value("corrections")) corrections = readQuotesFile(*path);

    MarketDb db(database, false);
    const IngestResult result = ingestDay(db, date, prices, corrections);
    if (!result.ok) {
        err << "stockvane-priceserver: " << result.message << "\n";
        return 1;
    }
    out << result.message << "\n";
    return 0;
}

} // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage;
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        out << Usage;
        return 0;
    }
    if (args[0] == "--version") {
        out << "stockvane-priceserver " << STOCKVANE_VERSION << "\n";
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (args[0] == "demo") return demoCommand(rest, out);
        if (args[0] == "export") return exportCommand(rest, out);
        if (args[0] == "serve") return serveCommand(rest, out, err);
        if (args[0] == "ingest") return ingestCommand(rest, out, err);
        throw UsageError("unknown command " + args[0]);
    } catch (const UsageError& error) {
        err << "stockvane-priceserver: " << error.what() << "\n" << Usage;
        return 2;
    }
}

} // namespace sv::server
