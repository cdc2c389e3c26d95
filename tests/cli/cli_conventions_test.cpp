// The command-line conventions of stockvane-cli: help and version, --name=value, the exit
// status of an output that cannot be written, and where the prices file is looked for.
#include "cli_run.h"
#include "store/prices_file.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using testing::CliResult;
using testing::rowEndingWith;
using testing::runCli;
using testing::TempFolder;

// A market whose one delisted share is `name`, so `delisted` tells which file was read.
void writeMarket(const std::filesystem::path& folder, const std::string& name) {
    // Creates the parent folders as well and accepts a folder that already exists, so tests can
    // name nested folders directly.
    std::filesystem::create_directories(folder);
    // The row of `name` ends in 0, no price on the last day, which makes it the delisted one; LIVE
    // has prices to the end.
    EXPECT_TRUE(savePricesFile(
        folder,
        testing::storeOf({{name, rowEndingWith({5, 0})}, {"LIVE", rowEndingWith({10, 11})}}, 1)));
}

TEST(CliConventions, EveryCommandHasHelpOnStdoutAndTheToolItsVersion) {
    // Nothing is put into this folder, so help and version have to work without a prices file.
    TempFolder folder;
    for (const char* command : {"shares", "averages", "movers", "highs-lows", "recent", "delisted",
                                "portfolio", "demo-portfolio", "backtest", "optimise"}) {
        // The option is a std::string so that + can join it to the command, which is a plain
        // character pointer. The leading space keeps the two words apart.
        for (const std::string help : {" --help", " -h"}) {
            const CliResult result = runCli(folder, command + help);
            EXPECT_EQ(result.status, 0) << command << help;
            EXPECT_EQ(result.err, "") << command;
            EXPECT_NE(result.out.find(std::string("Usage: stockvane-cli ") + command),
                      std::string::npos)
                << result.out;
            EXPECT_NE(result.out.find("--file PATH"), std::string::npos) << command;
        }
    }
    const CliResult top = runCli(folder, "--help");
    EXPECT_EQ(top.status, 0);
    EXPECT_NE(top.out.find("demo-portfolio"), std::string::npos) << top.out;
    const CliResult version = runCli(folder, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "stockvane-cli " STOCKVANE_VERSION "\n");
}

// The help offers only what a command does: backtest and optimise write text alone.
TEST(CliConventions, HelpListsOnlyTheFormatsACommandWrites) {
    TempFolder folder;
    // The space that ends each text is part of the check: "--format text " does not match
    // "--format text|csv", so a command offering more than it writes is caught.
    const struct {
        const char* command;
        const char* formats;
    } cases[] = {
        {"shares", "--format text|csv "},
        {"backtest", "--format text "},
        {"optimise", "--format text "},
    };
    for (const auto& c : cases) {
        const CliResult help = runCli(folder, std::string(c.command) + " --help");
        EXPECT_NE(help.out.find(c.formats), std::string::npos) << help.out;
        EXPECT_EQ(help.out.find("--format text|csv") != std::string::npos,
                  std::string(c.formats).find("csv") != std::string::npos)
            << help.out;
    }
    const CliResult backtest = runCli(folder, "backtest --help");
    EXPECT_NE(backtest.out.find("numbers use '.' in every locale"), std::string::npos)
        << backtest.out;
}

TEST(CliConventions, TakesAnOptionsValueAfterAnEqualsSign) {
    TempFolder folder;
    // The two folders hold different delisted shares, so an option naming the other folder that
    // was ignored would list GONE instead of ELSEWHERE.
    writeMarket(folder.path(), "GONE");
    writeMarket(folder / "other", "ELSEWHERE");
    const struct {
        const char* separate;
        const char* joined;
    } cases[] = {
        {"shares --scope 3 --threshold 7", "shares --scope=3 --threshold=7"},
        {"delisted --file other/stockvane.dat", "delisted --file=other/stockvane.dat"},
        {"--format csv delisted", "--format=csv delisted"},
        {"--folder other delisted", "delisted --folder=other"},
    };
    for (const auto& c : cases) {
        const CliResult separate = runCli(folder, c.separate);
        const CliResult joined = runCli(folder, c.joined);
        EXPECT_EQ(joined.status, 0) << c.joined << ": " << joined.err;
        EXPECT_EQ(joined.out, separate.out) << c.joined;
        // Two runs that both printed nothing would agree, so the output must also have content.
        EXPECT_NE(joined.out, "") << c.joined;
    }
}

TEST(CliConventions, AnOutputThatCannotBeWrittenFailsWithStatus1) {
    TempFolder folder;
    writeMarket(folder.path(), "GONE");
    for (const char* arguments : {"delisted", "--help", "--version"}) {
        // Every write to /dev/full fails for lack of space. Output as short as this can wait in a
        // buffer until it is flushed, so the failure may appear only at the end of the run, and
        // the program has to notice it even then. The shell is used directly because standard
        // output must go to that device, while the message is kept in a file.
        const std::string command = "cd '" + folder.path().string() +
                                    "' && env -u STOCKVANE_HOME HOME=/nonexistent " SV_BIN_DIR
                                    "/stockvane-cli " +
                                    arguments + " >/dev/full 2>err.txt";
        const int status = std::system(command.c_str());
        // The exit status can be read only if the process ended by itself; a run killed by a
        // signal counts as -1 and fails the comparison.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << arguments;
        EXPECT_EQ(testing::readText(folder / "err.txt"), "stockvane-cli: cannot write the output\n")
            << arguments;
    }
}

// Each place the prices file may be found holds a market of its own; the runs in the
// working folder `work` show which one is read.
class CliFolderLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "work");
        // Each market's delisted share bears the name of its folder, so the printed list says
        // which file was read. `work` gets no prices file, which lets a lookup there pass on to
        // the next place.
        for (const char* name : {"OPTION", "ENVIRON", "LASTUSED", "HOMEDIR"})
            writeMarket(folder / name, name);
        // This is the market found through HOME. It shares its name with the folder HOMEDIR beside
        // it, which is reached only through --file.
        writeMarket(folder / "home" / "Stockvane", "HOMEDIR");
        std::filesystem::create_directories(folder / "config" / "Brackenly");
        // Stands for the settings saved by an earlier session, under the XDG_CONFIG_HOME that
        // run() sets. The temporary stream closes at the end of the statement, so the file is
        // complete before a program reads it.
        std::ofstream(folder / "config" / "Brackenly" / "Stockvane.conf")
            << "[General]\nfolder=" << (folder / "LASTUSED").string() << "\n";
    }
    // Removes the saved settings, so that later runs in the same test have no last used folder.
    void forgetLastUsed() { std::filesystem::remove_all(folder / "config"); }
    // Runs `delisted` with the options in the subfolder `where`.
    CliResult run(const std::string& where, const std::string& options,
                  const std::string& environment) {
        const std::string at = "'" + folder.path().string() + "'";
        // HOME and XDG_CONFIG_HOME both point into the test's folder, and an inherited
        // STOCKVANE_HOME is dropped, so the settings of whoever runs the tests play no part.
        // `environment` comes after these, as further assignments for env, and can set
        // STOCKVANE_HOME again. The output files have absolute paths and so land in the same place
        // whatever `where` is.
        const std::string command = "cd " + at + "/" + where +
                                    " && env -u STOCKVANE_HOME HOME=" + at +
                                    "/home XDG_CONFIG_HOME=" + at + "/config " + environment +
                                    " " SV_BIN_DIR "/stockvane-cli delisted " + options + " >" +
                                    at + "/out.txt 2>" + at + "/err.txt";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::readText(folder / "out.txt"),
                testing::readText(folder / "err.txt")};
    }
    TempFolder folder;
};

TEST_F(CliFolderLookup, TakesTheFirstOfOptionEnvironmentLastUsedWorkingFolderAndHome) {
    // The paths are absolute because the command runs in a subfolder.
    const std::string option = "--folder " + (folder / "OPTION").string();
    const std::string environment = "STOCKVANE_HOME=" + (folder / "ENVIRON").string();
    // Each run takes away the place that won before: first the option, then the variable. The
    // places further down remain, so every answer shows an order of precedence and not just a
    // lookup that works.
    EXPECT_EQ(run("work", option, environment).out, "Delisted? (1)\nOPTION\n");
    EXPECT_EQ(run("work", "", environment).out, "Delisted? (1)\nENVIRON\n");
    EXPECT_EQ(run("work", "", "").out, "Delisted? (1)\nLASTUSED\n");
    EXPECT_EQ(run("work",
                  "--file " + (folder / "HOMEDIR" / "stockvane.dat").string() + " " + option,
                  environment)
                  .out,
              "Delisted? (1)\nHOMEDIR\n")
        << "--file wins";
    // The saved settings still name this folder after it is gone. The next run therefore starts in
    // OPTION, which has prices, to show that the lookup goes on to the working folder.
    std::filesystem::remove_all(folder / "LASTUSED");
    EXPECT_EQ(run("OPTION", "", "").out, "Delisted? (1)\nOPTION\n")
        << "a last folder that is gone is passed over for a working folder with prices";
    // With no settings left and no prices in `work`, the folder under HOME is the last resort.
    forgetLastUsed();
    EXPECT_EQ(run("work", "", "").out, "Delisted? (1)\nHOMEDIR\n");
}

// The last used folder and the one under HOME both hold prices here, yet neither is read: a folder
// named by option is not replaced by another. The message gives the full path, including the file
// name that the program added, and the reason.
TEST_F(CliFolderLookup, AnUnreadablePricesFileIsNamed) {
    const CliResult result = run("work", "--folder " + (folder / "none").string(), "");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "stockvane-cli: cannot read the prices file " +
                              (folder / "none" / "stockvane.dat").string() +
                              ": it does not exist\n");
}

} // namespace
} // namespace sv
