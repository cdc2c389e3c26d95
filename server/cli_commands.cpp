/*
 * Turns the words of a command line into one call on the market database and the call's result
 * into text and an exit status. runCommand hands the table of commands to the shared command-line
 * code, which calls back with the chosen name and its parsed options. Each command then checks its
 * options, reads its input files if it has any, and opens the database or starts the server. A bad
 * option value is thrown as UsageError, while a failure of the work itself comes back as a Result
 * and ends in failed(). Commands that create a database run inside makeOrRemove, which takes the
 * file away again on failure.
 */
#include "cli_commands.h"

#include "cmdline/command_line.h"
#include "http/http_server.h"
#include "intake/import_market.h"
#include "intake/import_sources.h"
#include "intake/ingest.h"
#include "market/demo_market.h"
#include "market/drop_last_day.h"
#include "market/market_builder.h"
#include "market/market_export.h"
#include "platform/safe_write.h"
#include "platform/user_file.h"
#include "store/prices_file.h"

#include <filesystem>
#include <functional>
#include <ostream>

namespace sv::server {

namespace {

using cmdline::Options;
using cmdline::UsageError;

constexpr const char* Description =
    "Keeps a market in SQLite and answers Stockvane's price requests.";

constexpr const char* Synopsis =
    "Usage: stockvane-priceserver demo --db FILE [--shares N] [--seed S] [--end-date YYYY-MM-DD]\n"
    "       stockvane-priceserver export --db FILE (--date YYYY-MM-DD | --back N) --out FILE\n"
    "       stockvane-priceserver serve --db FILE [--host 127.0.0.1] [--port 8750]\n"
    "                                   [--trust-proxy]\n"
    "       stockvane-priceserver ingest --db FILE --date YYYY-MM-DD PRICES.csv\n"
    "                                    [--corrections CORR.csv] [--dry-run] [--allow-leavers]\n"
    "                                    [--allow-weekend]\n"
    "       stockvane-priceserver drop-last-day --db FILE [--dry-run]\n"
    "       stockvane-priceserver import --db FILE [--units pence|pounds]\n"
    "                                    [--format auto|yahoo|ascii|closes] [--leave-after N]\n"
    "                                    [--dry-run] [--progress] PATH...\n"
    "Run stockvane-priceserver COMMAND --help for a command's options.";

constexpr const char* Footer =
    "Exit status: 0 done, 1 a refused day, an unreadable file or an output that cannot be\n"
    "written, 2 a usage error.";

// Shared by all the commands, so that --db reads the same in each one's help.
const cmdline::OptionSpec DatabaseOption{"db", "FILE", "the market's SQLite database"};

// The names here must match the strings that runCommand compares and the ones the commands pass to
// options. An option with an empty placeholder, such as dry-run, takes no value and is read with
// flag(). Defaults and ranges in the help are plain text: the real ones stand in the command
// functions or their settings structs, so a change to one needs the same change here.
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
          {"port", "PORT", "port to listen on, 0 for a free one (default 8750)"},
          {"trust-proxy", "", "log the client in X-Forwarded-For from a loopback proxy"}}},
        {"ingest",
         "add one market day from a CSV of name,price lines",
         {DatabaseOption,
          {"date", "YYYY-MM-DD", "the new market day, after the last"},
          {"corrections", "CSV", "corrected prices of the day before, name,price lines"},
          {"dry-run", "", "tell what the day would change and write nothing"},
          {"allow-leavers", "", "take a day on which over a tenth of the shares leave"},
          {"allow-weekend", "", "take a Saturday or Sunday"}},
         "PRICES.csv",
         "the day's closing prices"},
        {"drop-last-day",
         "remove the market's last day, as if it had never been ingested",
         {DatabaseOption, {"dry-run", "", "tell which day would go and write nothing"}}},
        {"import",
         "build or extend a market from downloaded price files",
         {DatabaseOption,
          {"units", "pence|pounds", "the files' prices are in pence (default) or pounds"},
          {"format", "auto|yahoo|ascii|closes",
           "the files' layout (default auto: told per file by its first line)"},
          {"leave-after", "N",
           "market days without a close after which a share leaves the market (default 10)"},
          {"dry-run", "", "print the whole report and write nothing"},
          {"progress", "", "write \"progress DONE TOTAL\" lines (files read) to standard error"}},
         "PATH...",
         "price files, folders (read recursively) and .zip archives"},
    };
}

// Tells a refused command's reason, as every failure of this program is told.
int failed(std::ostream& err, const std::string& message) {
    // Returning the exit status lets a command report and leave in one statement, as in return
    // failed(err, ...).
    err << "stockvane-priceserver: " << message << "\n";
    return 1;
}

// Accepts the 128 years from MarketYearBase on, so 1999-12-31 is refused and 2127-12-31 is taken.
// The message spells both years out as text and has to follow any change of the base.
CalendarDate dateOption(const Options& options, const std::string& name) {
    const std::string text = options.required(name);
    const auto date = parseIsoDate(text);
    if (!date || date->year < MarketYearBase || date->year > MarketYearBase + 127)
        throw UsageError("--" + name + " must be a date YYYY-MM-DD from 2000 to 2127, not " + text);
    return *date;
}

// Makes a market file, removing it when `removeOnFailure` and the making fails or throws: a
// market left half made would pass for a whole one.
Result<std::string> makeOrRemove(const std::filesystem::path& path, bool removeOnFailure,
                                 const std::function<Result<std::string>()>& make) {
    // Starts as a failure only to have a value before make() runs; a normal return replaces it.
    Result<std::string> made = Failure{};
    try {
        made = make();
    } catch (...) {
        // Failure has two ways out of make(), an exception and a failed Result, and both need the
        // removal. In either case make() has already ended, so a MarketDb local to it is gone
        // before its file is removed. Removing a file that was never created is no error, which
        // covers an open that failed early.
        if (removeOnFailure) std::filesystem::remove(path);
        throw;
    }
    if (!made && removeOnFailure) std::filesystem::remove(path);
    return made;
}

// Records the demo's days in a new market.
Result<std::string> makeDemoMarket(const std::filesystem::path& path,
                                   const std::vector<DayInput>& days) {
    // The second argument lets open create the database; commands that work on an existing market
    // pass false.
    Result<MarketDb> db = MarketDb::open(path, true);
    if (!db) return db.failure();
    Result<MarketBuilder> builder = MarketBuilder::start(*db);
    if (!builder) return builder.failure();
    // One transaction spans all the days, so a refused day returns before the commit. It is
    // declared after db and so is destroyed before it, while the connection still exists.
    Transaction transaction(db->database());
    for (const DayInput& day : days)
        if (Result<void> added = builder->addDay(day); !added) return added.failure();
    // Saved once, after the last day and inside the transaction, so that the days and the state
    // they lead to are committed together.
    builder->saveState();
    transaction.commit();
    // Needs at least one day, since front() and back() of an empty vector are undefined.
    return "Demo market: " + std::to_string(days.size()) + " market days from " +
           isoText(days.front().date) + " to " + isoText(days.back().date) + ", " +
           std::to_string(builder->state().liveCount()) + " shares quoted on the last day\n";
}

// The existence check is what permits makeOrRemove to be called with true below: the path held
// nothing beforehand, so a removal takes away only what this run made.
int demoCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path path = options.required("db");
    if (std::filesystem::exists(path))
        return failed(err, path.string() + " already exists; the demo makes a new market");

    DemoOptions demo;
    demo.shares = static_cast<int>(options.number("shares", demo.shares, 10, 20000));
    // The type is given explicitly because the upper bound, 2^63 - 1, does not fit an int. The
    // lower bound of 0 means that the cast to unsigned keeps the value.
    demo.seed =
        static_cast<std::uint64_t>(options.number<long long>("seed", 1, 0, 0x7FFFFFFFFFFFFFFF));
    if (options.value("end-date")) demo.endDate = dateOption(options, "end-date");

    // The whole market is generated in memory first, so a failure here leaves no file behind.
    const Result<std::vector<DayInput>> days = generateDemoMarket(demo);
    if (!days) return failed(err, days.error());
    const Result<std::string> made =
        makeOrRemove(path, true, [&] { return makeDemoMarket(path, *days); });
    if (!made) return failed(err, made.error());
    out << *made;
    return 0;
}

// The export date: --date, or --back N market days before the market's last day.
Result<CalendarDate> exportDate(const Options& options, MarketDb& db) {
    // --date wins when both options are given.
    if (options.value("date")) return dateOption(options, "date");
    // The default of -1 lies outside the accepted 0 to 100000, so a negative value can only mean
    // that --back was not given.
    const long back = options.number<long>("back", -1, 0, 100000);
    if (back < 0) throw UsageError("option --date or --back is required");
    const std::vector<MarketDay> days = db.days();
    // Also catches an empty market, for which size() - 1 below would wrap round. With 250 days,
    // --back 0 takes index 249, --back 249 takes index 0, and --back 250 is refused.
    if (back >= static_cast<long>(days.size()))
        return Failure{"the market has only " + std::to_string(days.size()) + " days"};
    return unpackMarketDate(days[days.size() - 1 - static_cast<std::size_t>(back)].date);
}

// Works from the cheapest check to the costliest step and touches the target last, so a bad
// option, an unknown date offset or a failed replay leaves an existing output file as it was.
int exportCommand(const Options& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path target = options.required("out");
    // Usage errors before opening the database.
    if (options.value("date")) dateOption(options, "date");
    // exportDate makes the same check, but only once the database is open. The call to dateOption
    // just above likewise serves only to throw early; its result is dropped and the date is read
    // again later.
    if (!options.given("date") && !options.given("back"))
        throw UsageError("option --date or --back is required");
    Result<MarketDb> db = MarketDb::open(options.required("db"), false);
    if (!db) return failed(err, db.error());
    const Result<CalendarDate> date = exportDate(options, *db);
    if (!date) return failed(err, date.error());
    // Takes the packed form of the date, while the calendar form is kept for the closing message.
    const Result<PriceStore> store = replayToDate(*db, packMarketDate(*date));
    if (!store) return failed(err, store.error());

    // An export keeps no backup, and leaves any file called F.bak as it is.
    if (const auto written = platform::writeReplacing(target, serialisePrices(*store)); !written)
        return failed(err, written.error());
    out << "Exported " << store->shareCount() << " shares (" << store->delistedCount
        << " delisted) as of " << isoText(*date) << " to " << target.string() << "\n";
    return 0;
}

// Options that are not given keep the values ServeOptions starts with. The exit status is the one
// the server returns.
int serveCommand(const Options& options, std::ostream& out, std::ostream& err) {
    ServeOptions serve;
    serve.database = options.required("db");
    serve.host = options.value("host").value_or(serve.host);
    serve.port = static_cast<int>(options.number("port", serve.port, 0, 65535));
    serve.trustProxy = options.flag("trust-proxy");
    // The qualified name is needed because the local variable serve hides the function of the same
    // name.
    return sv::server::serve(serve, out, err);
}

// Keeps the path beside the text, and reports every cause of a failed read with the same short
// message.
Result<QuotesFile> readQuotesFile(const std::string& path) {
    // A folder, a FIFO or a device is refused unread: a FIFO would keep ingest waiting.
    auto text = platform::readUserText(path);
    if (!text) return Failure{"cannot open " + path};
    return QuotesFile{path, std::move(*text)};
}

int ingestCommand(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional().size() != 1) throw UsageError("ingest takes one prices file");
    const CalendarDate date = dateOption(options, "date");
    const std::string database = options.required("db");

    // Both input files are read before the database is opened, so an unreadable one ends the
    // command without touching the market.
    const Result<QuotesFile> prices = readQuotesFile(options.positional()[0]);
    if (!prices) return failed(err, prices.error());
    // Stays empty when --corrections is not given, which ingestDay receives as no corrections
    // file, as distinct from one with no lines.
    std::optional<QuotesFile> corrections;
    if (auto path = options.value("corrections")) {
        Result<QuotesFile> read = readQuotesFile(*path);
        if (!read) return failed(err, read.error());
        corrections = std::move(*read);
    }

    Result<MarketDb> db = MarketDb::open(database, false);
    if (!db) return failed(err, db.error());
    IngestOptions ingest;
    ingest.dryRun = options.flag("dry-run");
    // The sense is reversed: the setting refuses, the option permits, so leaving the option out
    // keeps the check on.
    ingest.refuseMassLeaving = !options.flag("allow-leavers");
    ingest.allowWeekend = options.flag("allow-weekend");
    const IngestResult result = ingestDay(*db, date, *prices, corrections, ingest);
    // Printed before the summary is tested, so that a dry run of a refused day still shows the
    // changes that were collected.
    if (ingest.dryRun)
        for (const std::string& change : result.changes)
            out << change << "\n";
    if (!result.summary) return failed(err, result.summary.error());
    out << *result.summary << "\n";
    return 0;
}

int dropLastDayCommand(const Options& options, std::ostream& out, std::ostream& err) {
    Result<MarketDb> db = MarketDb::open(options.required("db"), false);
    if (!db) return failed(err, db.error());
    // The dry-run flag goes straight through, and the returned text is printed the same way for
    // both kinds of run.
    const Result<std::string> dropped = dropLastDay(*db, options.flag("dry-run"));
    if (!dropped) return failed(err, dropped.error());
    out << *dropped << "\n";
    return 0;
}

// The result applies to all files of the import; with Auto, readImportFile is left to choose for
// each file it is given.
ImportFormat formatOption(const Options& options) {
    const std::string format = options.value("format").value_or("auto");
    if (format == "auto") return ImportFormat::Auto;
    if (format == "yahoo") return ImportFormat::Yahoo;
    if (format == "ascii") return ImportFormat::Ascii;
    if (format == "closes") return ImportFormat::Closes;
    throw UsageError("--format must be auto, yahoo, ascii or closes, not " + format);
}

// Gives the number of pence in one unit of the files' prices: a price of 4.70 in pounds is 470
// pence, hence 100.
int unitsScale(const Options& options) {
    const std::string units = options.value("units").value_or("pence");
    if (units == "pence") return 1;
    if (units == "pounds") return 100;
    throw UsageError("--units must be pence or pounds, not " + units);
}

// Reads every file, telling a progress reader how far it got; the first file that cannot be
// read refuses the import.
Result<ImportedCloses> readImportFiles(const ImportSources& sources, ImportFormat format, int scale,
                                       bool progress, std::ostream& err) {
    ImportedCloses closes;
    closes.skippedFiles = sources.skipped;
    const std::size_t total = sources.files.size();
    // std::endl flushes each line, so a program reading through a pipe sees it at once. The first
    // line gives the total before any work: three files produce 0 3, 1 3, 2 3 and 3 3. Standard
    // error keeps these lines apart from the report on standard output.
    if (progress) err << "progress 0 " << total << std::endl;
    SourceReader reader;
    for (std::size_t i = 0; i < total; ++i) {
        const ImportSource& source = sources.files[i];
        const Result<std::string> bytes = reader.read(source);
        if (!bytes) return bytes.failure();
        const Result<FileCloses> file =
            readImportFile(*bytes, source.name, source.label, format, scale);
        if (!file) return file.failure();
        // Reached only when the file was both read and parsed. A later failure returns in place of
        // closes, so the caller never gets part of an import.
        closes.add(*file, source.label);
        if (progress) err << "progress " << i + 1 << " " << total << std::endl;
    }
    return closes;
}

// Format, units, numbers and the database path are all checked before the search for files,
// because reading a large import only to reject an option would waste the whole wait.
int importCommand(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.positional().empty())
        throw UsageError("import takes one or more files, folders or .zip archives");
    const ImportFormat format = formatOption(options);
    const int scale = unitsScale(options);
    ImportSettings settings;
    settings.leaveAfter = static_cast<int>(options.number("leave-after", 10, 0, 100000));
    settings.dryRun = options.flag("dry-run");
    const std::filesystem::path path = options.required("db");

    const Result<ImportSources> sources = findImportSources(options.positional());
    if (!sources) return failed(err, sources.error());
    // Folders without a usable file can lead here with no error from the search, and without this
    // check the import would go on with no prices.
    if (sources->files.empty()) return failed(err, "no .csv, .txt or .zip files to import");
    Result<ImportedCloses> closes =
        readImportFiles(*sources, format, scale, options.flag("progress"), err);
    if (!closes) return failed(err, closes.error());

    // A new market is made only when the import succeeds; a dry run makes none.
    const bool create = !std::filesystem::exists(path);
    // Removal is allowed only for a file this run creates: an existing market stays in place when
    // an import into it fails, and a dry run has no file of its own to remove.
    const Result<std::string> report =
        makeOrRemove(path, create && !settings.dryRun, [&]() -> Result<std::string> {
            // A dry run for a market that does not exist yet uses SQLite's in-memory database,
            // which vanishes when it is closed, so the report comes from the same code as a real
            // import. A dry run on an existing market opens the real file and relies on
            // settings.dryRun to keep importCloses from writing.
            Result<MarketDb> db = MarketDb::open(
                create && settings.dryRun ? std::filesystem::path(":memory:") : path, create);
            if (!db) return db.failure();
            return importCloses(*db, *closes, settings);
        });
    if (!report) return failed(err, report.error());
    out << *report;
    return 0;
}

} // namespace

// The streams are parameters, so a caller can capture what a command prints.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const cmdline::ToolSpec tool{
        "stockvane-priceserver", STOCKVANE_VERSION, Description, Footer, {},
        commandSpecs(),          Synopsis};
    return cmdline::runCommandLine(tool, args, out, err,
                                   [&](const std::string& command, const Options& options) {
                                       if (command == "demo") return demoCommand(options, out, err);
                                       if (command == "export")
                                           return exportCommand(options, out, err);
                                       if (command == "serve")
                                           return serveCommand(options, out, err);
                                       if (command == "import")
                                           return importCommand(options, out, err);
                                       if (command == "drop-last-day")
                                           return dropLastDayCommand(options, out, err);
                                       // Ingest is what remains after the tests above, which
                                       // relies on only names from commandSpecs arriving here. A
                                       // new command needs its own test before this line, or it
                                       // would run as an ingest.
                                       return ingestCommand(options, out, err);
                                   });
}

} // namespace sv::server
