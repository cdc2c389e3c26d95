/*
 * Runs the file-replacing writes with substitute file calls that fail or crash at a chosen step,
 * then checks what is left in a temporary folder. The step-by-step tests first count the file
 * calls of a clean save, then repeat the save with the fault moved from the first call to the
 * last. Versions are told apart by content: a prices file holds a single share, and its name, OLD,
 * OLDER or NEW, says which write it came from. The starting files have to be put back before each
 * faulty attempt, because the one before may have replaced them.
 */
#include "faulty_file_calls.h"
#include "platform/safe_write.h"
#include "store/prices_file.h"
#include "support/store_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sv {
namespace {

using platform::FileCalls;
using platform::systemFileCalls;
using platform::WriteFailure;
using platform::writeReplacing;
using platform::writeWithBackup;
using testing::FaultyFileCalls;
using testing::makeStore;
using testing::readBytes;
using testing::SimulatedCrash;
using testing::TempFolder;
using testing::writeBytes;
using Fault = FaultyFileCalls::Fault;
namespace fs = std::filesystem;

// The folder a save starts from: which of the two versions exist.
struct Start {
    const char* label;
    bool current; // stockvane.dat holds OLD
    bool backup;  // stockvane.bak holds OLDER
};

// Tests also pick entries by index, Starts[0] for both versions and Starts[1] for the current file
// alone, so changing the order here changes what they check.
constexpr Start Starts[] = {
    {"both versions", true, true},
    {"current file only", true, false},
    {"backup only, as after a start from it", false, true},
    {"empty folder", false, false},
};

// The share name is the version mark: holds() reads it back to tell which write a file came from.
std::vector<unsigned char> pricesOf(const std::string& name) {
    return serialisePrices(makeStore({name}));
}

// A failed write's message names the file and ends with the reason, which callers that name
// the file in their own words use alone.
void expectNamesTheFileAndTheReason(const Result<void, WriteFailure>& failed,
                                    const fs::path& file) {
    // Takes failed results only, since the error and the failure are read without a check.
    const std::string& message = failed.error();
    const std::string& reason = failed.failure().reason;
    EXPECT_NE(message.find(file.string() + ": "), std::string::npos) << message;
    EXPECT_FALSE(reason.empty()) << message;
    EXPECT_TRUE(message.ends_with(file.string() + ": " + reason)) << message;
}

class SafeWrite : public ::testing::Test {
  protected:
    TempFolder folder;
    fs::path current = folder / CurrentPricesFile;
    fs::path backup = folder / BackupPricesFile;

    // Works from whatever an earlier step left, because fs::remove returns false for a missing
    // file instead of throwing. It touches these two files alone, so a leftover temporary file
    // would stay visible to entries().
    void prepare(const Start& start) {
        fs::remove(current);
        fs::remove(backup);
        if (start.current) writeBytes(current, pricesOf("OLD"));
        if (start.backup) writeBytes(backup, pricesOf("OLDER"));
    }

    Result<void, WriteFailure> save(FileCalls& calls) {
        return writeWithBackup(current, backup, pricesOf("NEW"), calls);
    }

    // Returns the trimmed name of the only share of the file, "" when it does not load.
    static std::string holds(const fs::path& path) {
        // A missing file and a damaged one give the same "", so a test that must tell them apart
        // also asks fs::exists.
        const std::optional<PriceStore> store = readPricesFile(path);
        return store ? std::string(trimmedName(store->shareName(0))) : "";
    }

    // What the program starts with: stockvane.dat, else stockvane.bak.
    std::string startsWith() const {
        // A current file that is there but does not load also falls through to the backup, since
        // holds() gives "" for it.
        const std::string fromCurrent = holds(current);
        return fromCurrent.empty() ? holds(backup) : fromCurrent;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        // A directory iterator has no fixed order, so the names are sorted before tests compare
        // them with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Counts the file calls for one starting state, which gives the fault loops their upper limit.
    // The folder holds the result of the finished save afterwards, so the caller has to call
    // prepare() again before its first step.
    int callsOfACleanSave(const Start& start) {
        prepare(start);
        FaultyFileCalls counting;
        EXPECT_TRUE(save(counting)) << start.label;
        return counting.callCount();
    }
};

TEST_F(SafeWrite, CompleteSaveKeepsThePreviousVersionAsBackup) {
    const struct {
        Start start;
        // Also says whether a backup is expected at all: with "" there must be no backup file and
        // one entry in the folder, otherwise two.
        std::string backupHolds;
    } cases[] = {
        {Starts[0], "OLD"},
        {Starts[1], "OLD"},
        // A save that replaces nothing leaves an older backup alone: it may be the only copy
        // of the user's earlier data.
        {Starts[2], "OLDER"},
        {Starts[3], ""},
    };
    for (const auto& c : cases) {
        prepare(c.start);
        EXPECT_TRUE(writeWithBackup(current, backup, pricesOf("NEW"))) << c.start.label;
        EXPECT_EQ(holds(current), "NEW") << c.start.label;
        EXPECT_EQ(holds(backup), c.backupHolds) << c.start.label;
        EXPECT_EQ(fs::exists(backup), !c.backupHolds.empty()) << c.start.label;
        EXPECT_EQ(entries().size(), c.backupHolds.empty() ? 1u : 2u)
            << c.start.label << ": no temporary file is left";
    }
}

// Leftover temporary files are not checked here, since a program that has crashed can't clean up.
// What counts is which prices can still be loaded.
TEST_F(SafeWrite, CrashAtAnyStepLeavesTheOldOrTheNewPrices) {
    for (const Start& start : Starts) {
        const int steps = callsOfACleanSave(start);
        // Guards the loop below, which would pass with little or nothing tested if the save made
        // hardly any calls through the substitute.
        ASSERT_GT(steps, 5) << start.label;
        for (int step = 1; step <= steps; ++step) {
            prepare(start);
            FaultyFileCalls crashing(step, Fault::Crash);
            // The expected exception also proves that the step was reached: a save that ended
            // before it would not throw.
            EXPECT_THROW((void)save(crashing), SimulatedCrash) << start.label << ", step " << step;
            const std::string label = std::string(start.label) + ", crash in " +
                                      crashing.faultyKind() + " (step " + std::to_string(step) +
                                      ")";
            // Checked only when there was a current file at the start; without one, a crash before
            // the final rename rightly leaves none.
            if (start.current) {
                const std::string held = holds(current);
                EXPECT_TRUE(held == "OLD" || held == "NEW")
                    << label << ": stockvane.dat holds '" << held << "'";
            }
            const std::string started = startsWith();
            // What the program would have started with if no save had been tried. For the empty
            // folder this is "", so a crash there may leave no prices at all.
            const std::string before = start.current ? "OLD" : start.backup ? "OLDER" : "";
            EXPECT_TRUE(started == before || started == "NEW")
                << label << ": the program starts with '" << started << "'";
        }
    }
}

// Unlike a crash, a failed call returns to the save, which goes on running. It may work around the
// failure and report success, or report it, but in both cases it has to remove its temporary file.
TEST_F(SafeWrite, FailureAtAnyStepReportsOrCompletesAndLeavesNoTemporaryFile) {
    for (const Start& start : Starts) {
        const int steps = callsOfACleanSave(start);
        for (int step = 1; step <= steps; ++step) {
            prepare(start);
            FaultyFileCalls failing(step, Fault::Fail);
            const Result<void, WriteFailure> saved = save(failing);
            const bool reported = !saved;
            if (reported) expectNamesTheFileAndTheReason(saved, current);
            const std::string label = std::string(start.label) + ", " + failing.faultyKind() +
                                      " fails (step " + std::to_string(step) + ")";
            // The folder is synced after the new file has taken its name, so a failure there is
            // reported although NEW is already in place.
            const bool lastStep = failing.faultyKind() == "syncFolder";
            if (!reported || lastStep) {
                EXPECT_EQ(holds(current), "NEW") << label;
            } else {
                // A save that reports failure leaves the file as it was; its backup is the
                // older version, or the current one when only the last rename failed.
                EXPECT_EQ(holds(current), start.current ? "OLD" : "") << label;
                const std::string held = holds(backup);
                // Starting from both versions, the backup may hold OLDER or OLD; from the current
                // file only, nothing or OLD; from the backup only, just OLDER.
                const std::string older = start.backup ? "OLDER" : "";
                EXPECT_TRUE(held == older || (start.current && held == "OLD"))
                    << label << ": stockvane.bak holds '" << held << "'";
            }
            for (const std::string& name : entries())
                EXPECT_EQ(name.find(".tmp"), std::string::npos) << label << ": " << name;
        }
    }
}

// The backup is tried as a hard link, then as a copy. If neither can be made, the save still
// replaces the current file and reports success.
TEST_F(SafeWrite, BackupStepThatFailsDoesNotStopTheSave) {
    prepare(Starts[0]);
    FaultyFileCalls noLinks("hardLink"); // a file system without hard links gets a copy
    EXPECT_TRUE(save(noLinks));
    EXPECT_EQ(holds(current), "NEW");
    EXPECT_EQ(holds(backup), "OLD");

    prepare(Starts[0]);
    // Calls that are not overridden keep the behaviour of FileCalls, so the rest of the save works
    // on real files. EPERM is what link() gives on a file system without hard links, and the
    // failing read then stops the copy.
    struct : FileCalls {
        int hardLink(const fs::path&, const fs::path&) override { return EPERM; }
        int readAll(const fs::path&, std::vector<unsigned char>&) override { return EIO; }
    } neitherLinkNorCopy;
    EXPECT_TRUE(save(neitherLinkNorCopy));
    EXPECT_EQ(holds(current), "NEW");
    EXPECT_EQ(holds(backup), "OLDER") << "the older backup stays when no new one can be made";
}

TEST_F(SafeWrite, NewFileKeepsTheModeOfTheFileItReplaces) {
    // Under a common umask of 022, a file created with 0664 comes out as 0644, so this value shows
    // whether the mode is really set and not just asked for at creation.
    for (const unsigned mode : {0600u, 0640u, 0664u}) {
        prepare(Starts[1]);
        ASSERT_EQ(::chmod(current.c_str(), mode), 0);
        // The two saves follow each other without prepare() between them, so the second replaces a
        // file that the first one made and the mode has to survive both.
        for (const char* failingKind : {"", "hardLink"}) {
            FaultyFileCalls calls{std::string(failingKind)};
            ASSERT_TRUE(save(calls));
            struct stat info {};
            ASSERT_EQ(::stat(current.c_str(), &info), 0);
            // st_mode also carries the file type: a plain file of mode 0640 reads 0100640, and the
            // mask leaves 0640.
            EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode << " " << failingKind;
            // A hard-linked backup shares the old file's inode and with it the mode, while a
            // copied one has to be given the mode.
            ASSERT_EQ(::stat(backup.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode << " " << failingKind;
        }
    }
}

// Tries a link to an existing file and a link to nothing. A create that followed links would open
// the first file for writing and make a new file at the end of the second.
TEST_F(SafeWrite, TemporaryFileIsNeverCreatedThroughASymlink) {
    const fs::path elsewhere = folder / "elsewhere";
    writeBytes(elsewhere, {1, 2, 3});
    for (const fs::path& pointee : {elsewhere, folder / "dangling"}) {
        const fs::path link = folder / "planted.tmp";
        // Removes the link of the previous round, not the file it points to; create_symlink would
        // fail on a name already taken.
        fs::remove(link);
        fs::create_symlink(pointee, link);
        int fd = -1;
        EXPECT_EQ(systemFileCalls().createExclusive(link, 0600, fd), EEXIST) << pointee;
        EXPECT_EQ(fd, -1);
        EXPECT_FALSE(fs::exists(folder / "dangling")) << "nothing is made at the link's end";
    }
    EXPECT_EQ(readBytes(elsewhere), (std::vector<unsigned char>{1, 2, 3}));
}

// Outputs the user names (exports, pictures) are replaced whole or not at all, with no backup.
TEST_F(SafeWrite, ReplacingAnOutputLeavesTheOldFileOrTheWholeNewOne) {
    const fs::path output = folder / "export.csv";
    // Has a name that a backup might take, so a write that made one would change this byte or add
    // an entry to the folder.
    const fs::path keptBackup = folder / "export.csv.bak";
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    const std::vector<unsigned char> fresh(100000, 'n');
    // Empties the whole folder first, so that a temporary file left by one step can't be blamed on
    // the next.
    const auto start = [&] {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            fs::remove(entry.path());
        writeBytes(output, old);
        writeBytes(keptBackup, {'b'});
    };
    start();
    FaultyFileCalls counting;
    EXPECT_TRUE(writeReplacing(output, fresh, counting));
    EXPECT_EQ(readBytes(output), fresh);
    EXPECT_EQ(readBytes(keptBackup), std::vector<unsigned char>{'b'}) << "no backup is made";
    EXPECT_EQ(entries(), (std::vector<std::string>{"export.csv", "export.csv.bak"}));

    for (int step = 1; step <= counting.callCount(); ++step) {
        start();
        FaultyFileCalls failing(step, Fault::Fail);
        const Result<void, WriteFailure> written = writeReplacing(output, fresh, failing);
        const bool reported = !written;
        if (reported) expectNamesTheFileAndTheReason(written, output);
        const std::string label =
            failing.faultyKind() + " fails (step " + std::to_string(step) + ")";
        const bool lastStep = failing.faultyKind() == "syncFolder";
        // The old bytes are expected only for a failure before the folder sync. When the sync
        // itself fails, the write is reported as failed but the whole new file is in place.
        EXPECT_EQ(readBytes(output), reported && !lastStep ? old : fresh) << label;
        EXPECT_EQ(entries(), (std::vector<std::string>{"export.csv", "export.csv.bak"})) << label;
    }
}

TEST_F(SafeWrite, AFolderThatRefusesNewFilesIsNamedAsTheReason) {
    // The folder refuses the temporary file, as a read-only one does (root ignores modes).
    struct RefusingFolder : FileCalls {
        int error;
        explicit RefusingFolder(int e) : error(e) {}
        int createExclusive(const fs::path&, unsigned, int&) override { return error; }
    };
    // EACCES and EROFS are worded as a read-only folder, with the system's text in brackets,
    // because the file itself is not the cause. ENOSPC keeps the system's text alone.
    const struct {
        int error;
        std::string reason;
    } cases[] = {
        {EACCES, "the folder " + folder.path().string() + " is read-only (Permission denied)"},
        {EROFS, "the folder " + folder.path().string() + " is read-only (Read-only file system)"},
        {ENOSPC, "No space left on device"},
    };
    for (const auto& c : cases) {
        prepare(Starts[0]);
        RefusingFolder calls(c.error);
        const Result<void, WriteFailure> saved = save(calls);
        EXPECT_EQ(saved.error(), "Cannot write " + current.string() + ": " + c.reason);
        EXPECT_EQ(saved.failure().reason, c.reason);
        EXPECT_EQ(holds(current), "OLD");
        // The older backup survives a refused temporary file, which holds as long as that file is
        // made before the backup is touched.
        EXPECT_EQ(holds(backup), "OLDER");
    }
}

} // namespace
} // namespace sv
