// The command-line conventions of stockvane-priceserver, shared with stockvane-cli: help on
// every command, --version, --name=value, one-line usage errors and an output that cannot
// be written.
#include "cli_commands.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sv::server {
namespace {

// What one command gave: its exit status and the text of each stream, kept apart so that a test
// can tell help from errors.
struct Outcome {
    int status;
    std::string out, err;
};

// Calls runCommand() inside the test process with string streams, so no shell splits the arguments
// and an empty list is a valid call.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runCommand(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(PriceServerConventions, EveryCommandHasHelpOnStdoutAndTheToolItsVersion) {
    for (const char* command : {"demo", "export", "serve", "ingest"}) {
        const Outcome help = run({command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.err, "") << command;
        EXPECT_NE(help.out.find(std::string("Usage: stockvane-priceserver ") + command),
                  std::string::npos)
            << help.out;
        EXPECT_NE(help.out.find("--db FILE"), std::string::npos) << help.out;
    }
    EXPECT_NE(run({"ingest", "-h"}).out.find("--allow-leavers"), std::string::npos);
    EXPECT_NE(run({"--help"}).out.find("stockvane-priceserver serve --db FILE"), std::string::npos);
    // The version macro is a string literal that joins its neighbours, and the whole output must
    // equal the result, line end included.
    EXPECT_EQ(run({"--version"}).out, "stockvane-priceserver " STOCKVANE_VERSION "\n");
}

TEST(PriceServerConventions, TheToolsHelpHasOneUsageBlock) {
    const std::string help = run({"--help"}).out;
    // rfind() with position 0 looks only at the start, so a result of 0 means that the help begins
    // with this text.
    EXPECT_EQ(help.rfind("Keeps a market in SQLite and answers Stockvane's price requests.\n"
                         "Usage: stockvane-priceserver demo --db FILE",
                         0),
              0u)
        << help;
    // The second search starts one character after the first "Usage:", so finding nothing proves
    // there is just one.
    EXPECT_EQ(help.find("Usage:", help.find("Usage:") + 1), std::string::npos) << help;
    // The seven spaces are as wide as "Usage: ", which lines these commands up under the first.
    for (const char* command : {"export", "serve", "ingest"})
        EXPECT_NE(
            help.find(std::string("\n       stockvane-priceserver ") + command + " --db FILE"),
            std::string::npos)
            << command;
}

TEST(PriceServerConventions, UsageErrorsAreOneLineOnStderrWithStatus2) {
    sv::testing::TempFolder folder;
    const std::string db = (folder / "m.db").string();
    // The less obvious cases are --db given twice, an export with neither --date nor --back, a
    // value that --dry-run does not take and a second prices file. The market at db does not
    // exist, and serve and export end with 1 when they cannot open one, so their 2 also shows that
    // arguments are judged first.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"demo"},
        {"demo", "--db"},
        {"demo", "--db", db, "--shares", "many"},
        {"demo", "--db", db, "--db", db},
        {"demo", "--db=" + db, "--colour=red"},
        {"serve", "--db", db, "extra"},
        {"export", "--db", db, "--out", "x"},
        {"ingest", "--db", db, "--date", "2026-03-16", "--dry-run=maybe", "p.csv"},
        {"ingest", "--db", db, "--date", "2026-03-16", "a.csv", "b.csv"},
    };
    for (const auto& args : cases) {
        const Outcome result = run(args);
        std::string line;
        for (const std::string& arg : args)
            line += arg + " ";
        EXPECT_EQ(result.status, 2) << line;
        EXPECT_EQ(result.out, "") << line;
        EXPECT_EQ(result.err.rfind("stockvane-priceserver: ", 0), 0u) << line << result.err;
        // A single line end means that no usage text follows the message.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
    EXPECT_FALSE(std::filesystem::exists(db)) << "no usage error made a market";
}

TEST(PriceServerConventions, TakesAnOptionsValueAfterAnEqualsSign) {
    sv::testing::TempFolder folder;
    const Outcome demo =
        run({"demo", "--db=" + (folder / "m.db").string(), "--shares=40", "--end-date=2026-03-13"});
    ASSERT_EQ(demo.status, 0) << demo.err;
    EXPECT_NE(demo.out.find("to 2026-03-13"), std::string::npos) << demo.out;
    // Both ways of giving a value are mixed in one command. --back=1 goes one market day back from
    // the latest, 13 March, which gives 12 March.
    const Outcome exported = run({"export", "--db", (folder / "m.db").string(), "--back=1",
                                  "--out=" + (folder / "x.dat").string()});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("as of 2026-03-12"), std::string::npos) << exported.out;
}

TEST(PriceServerConventions, AnOutputThatCannotBeWrittenFailsWithStatus1) {
    sv::testing::TempFolder folder;
    // Writes to /dev/full fail as on a full disk. This needs the real program, since the string
    // streams of run() would take the text; and as short output may wait in a buffer, the failure
    // may not show before the flush.
    for (const std::string arguments : {"--help", "--version", "serve --help"}) {
        const std::string command = SV_BIN_DIR "/stockvane-priceserver " + arguments +
                                    " >/dev/full 2>'" + (folder / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << arguments;
        std::ifstream in(folder / "err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(err, "stockvane-priceserver: cannot write the output\n") << arguments;
    }
}

} // namespace
} // namespace sv::server
