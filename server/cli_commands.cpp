#include "cli_commands.h"

#include "cmdline/command_line.h"
#include "demo_market.h"
#include "http_server.h"
#include "ingest.h"
#include "market_builder.h"
#include "market_export.h"
#include "store/prices_file.h"
#include "store/safe_write.h"
#include "store/user_file.h"

#include <filesystem>
#include <ostream>

namespace sv::server {

namespace {

using cmdline::Options;
using cmdline::UsageError;

constexpr const char* Synopsis =
    "Keeps a market in SQLite and answers Stockvane's price requests.\n"
    "       stockvane-priceserver demo --db FILE [--shares N] [--seed S] [--end-date YYYY-MM-DD]\n"
    "       stockvane-priceserver export --db FILE (--date YYYY-MM-DD | --back N) --out FILE\n"
    "       stockvane-priceserver serve --db FILE [--host 127.0.0.1] [--port 8750]\n"
    "       stockvane-priceserver ingest --db FILE --date YYYY-MM-DD PRICES.csv\n"
    "                                    [--corrections CORR.csv] [--dry-run] [--allow-leavers]\n"
    "Run stockvane-priceserver COMMAND --help for a command's options.";

constexpr const char* Footer =
    "Exit status: 0 done, 1 a refused day, an unreadable file or an output that cannot be\n"
    "written, 2 a usage error.";

const cmdline::OptionSpec DatabaseOption{"db", "FILE", "the market's SQLite database"};

std::vector<cmdline::CommandSpec> commandSpecs() {
    return {
        {"demo",
         "make a synthetic market in a new database",
         {DatabaseOption,
          {"shares", "N", "shares quoted on the last day, roughly; 10 to 20000 (default 2500)"},
          {"seed", "S", "seed of the market; the same seed gives the same market (default 1)"},
          {"end-date", "YYYY-MM-DD", "the last market day (default the last before today)"}}},
        {"export",
         "write the client's prices file as of a market day",
         {DatabaseOption,
          {"date", "YYYY-MM-DD", "the market day"},
          {"back", "N", "or the market day N market days before the last"},
          {"out", "FILE", "the prices file to write"}}},
        {"serve",
         "answer the client's price requests over HTTP",
         {DatabaseOption,
          {"host", "ADDRESS", "address to listen on (default 127.0.0.1)"},
          {"port", "PORT", "port to listen on, 0 for a free one (default 8750)"}}},
        {"ingest",
         "add one market day from a CSV of name,price lines",
         {DatabaseOption,
          {"date", "YYYY-MM-DD", "the new market day, after the last"},
          {"corrections", "CSV", "corrected prices of the day before, name,price lines"},
          {"dry-run", "", "tell what the day would change and write nothing"},
          {"allow-leavers", "", "take a day on which over a tenth of the shares leave"}},
         "PRICES.csv",
         "the day's closing prices"},
    };
}

CivilDate dateOption(const Options& options, const std::string& name) {
    const std::string text = options.required(name);
    const auto date = parseIsoDate(text);
    if (!date || date->year < MarketYearBase || date->year > MarketYearBase + 127)
        throw UsageError("--" + name + " must be a date YYYY-MM-DD from 2000 to 2127, not " + text);
    return *date;
}

int demoCommand(const Options& options, std::ostream& out) {
    const std::filesystem::path path = options.required("db");
    if (std::filesystem::exists(path))
        throw std::runtime_error(path.string() + " already exists; the demo makes a new market");

    DemoOptions demo;
    demo.shares = static_cast<int>(options.number("shares", demo.shares, 10, 20000));
    demo.seed =
        static_cast<std::uint64_t>(options.number<long long>("seed", 1, 0, 0x7FFFFFFFFFFFFFFF));
    if (options.value("end-date")) demo.endDate = dateOption(options, "end-date");

    const std::vector<DayInput> days = generateDemoMarket(demo);
    try {
        MarketDb db(path, true);
        MarketBuilder builder(db);
        Transaction transaction(db.database());
        for (const DayInput& day : days)
            if (std::string error = builder.addDay(day); !error.empty())
                throw std::runtime_error(error);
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
CivilDate exportDate(const Options& options, MarketDb& db) {
    if (options.value("date")) return dateOption(options, "date");
    const long back = options.number<long>("back", -1, 0, 100000);
    if (back < 0) throw UsageError("option --date or --back is required");
    const std::vector<MarketDay> days = db.days();
    if (back >= static_cast<long>(days.size()))
        throw std::runtime_error("the market has only " + std::to_string(days.size()) + " days");
    return unpackMarketDate(days[days.size() - 1 - static_cast<std::size_t>(back)].date);
}

int exportCommand(const Options& options, std::ostream& out) {
    const std::filesystem::path target = options.required("out");
    // Usage errors before opening the database.
    if (options.value("date")) dateOption(options, "date");
    if (!options.given("date") && !options.given("back"))
        throw UsageError("option --date or --back is required");
    MarketDb db(options.required("db"), false);
    const CivilDate date = exportDate(options, db);
    const std::optional<PriceStore> store = replayToDate(db, packMarketDate(date));
    if (!store) throw std::runtime_error(isoText(date) + " is not a market day of this market");

    // An export keeps no backup, and leaves any file called F.bak as it is.
    writeReplacing(target, serialisePrices(*store));
    out << "Exported " << store->shareCount() << " shares (" << store->delistedCount
        << " delisted) as of " << isoText(date) << " to " << target.string() << "\n";
    return 0;
}

int serveCommand(const Options& options, std::ostream& out, std::ostream& err) {
    ServeOptions serve;
    serve.database = options.required("db");
    serve.host = options.value("host").value_or(serve.host);
    serve.port = static_cast<int>(options.number("port", serve.port, 0, 65535));
    return sv::server::serve(serve, out, err);
}

QuotesFile readQuotesFile(const std::string& path) {
    // A folder, a FIFO or a device is refused unread: a FIFO would keep ingest waiting.
    std::string text;
    if (readUserFile(path, text) != 0) throw std::runtime_error("cannot open " + path);
    return {path, std::move(text)};
}

int ingestCommand(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional().size() != 1) throw UsageError("ingest takes one prices file");
    const CivilDate date = dateOption(options, "date");
    const std::string database = options.required("db");

    const QuotesFile prices = readQuotesFile(options.positional()[0]);
    std::optional<QuotesFile> corrections;
    if (auto path = options.value("corrections")) corrections = readQuotesFile(*path);

    MarketDb db(database, false);
    IngestOptions ingest;
    ingest.dryRun = options.flag("dry-run");
    ingest.refuseMassLeaving = !options.flag("allow-leavers");
    const IngestResult result = ingestDay(db, date, prices, corrections, ingest);
    if (ingest.dryRun)
        for (const std::string& change : result.changes)
            out << change << "\n";
    if (!result.ok) {
        err << "stockvane-priceserver: " << result.message << "\n";
        return 1;
    }
    out << result.message << "\n";
    return 0;
}

} // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const cmdline::ToolSpec tool{"stockvane-priceserver", STOCKVANE_VERSION, Synopsis, Footer, {},
                                 commandSpecs()};
    return cmdline::runCommandLine(tool, args, out, err,
                                   [&](const std::string& command, const Options& options) {
                                       if (command == "demo") return demoCommand(options, out);
                                       if (command == "export") return exportCommand(options, out);
                                       if (command == "serve")
                                           return serveCommand(options, out, err);
                                       return ingestCommand(options, out, err);
                                   });
}

} // namespace sv::server
