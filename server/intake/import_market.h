#pragma once

#include "import_readers.h"
#include "market/market_db.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace sv::server {

// How an import goes about the market.
struct ImportSettings {
    int leaveAfter = 10; // market days without a close before a share counts as gone
    bool dryRun = false; // tell everything, write nothing
};

// The closes of every file of one import, their shares numbered across the files.
class ImportedCloses {
  public:
    // Adds one file's closes; `label` names the file in messages.
    void add(const FileCloses& file, const std::string& label);

    struct Close {
        int name = 0;
        int day = 0; // days since 1 January 1970
        int quarters = 0;
        int source = 0;
        int line = 0;
    };

    std::vector<std::string> names;
    std::vector<std::string> sources;
    std::vector<Close> closes;
    std::array<int, 4> filesOfFormat{};
    std::array<long, CloseFaultCount> skipped{};
    int skippedFiles = 0; // files in folders and archives that are not price files

  private:
    std::unordered_map<std::string, int> index_;
};

// Adds the files' market days after the market's last day, in one transaction, and returns
// the report (lines ending in LF). A market day is a date on which at least a quarter of the
// shares listed then (from their first close to their last) have a close. A share leaves on
// the market day after its last close when that is more than leaveAfter market days before
// the last market day; until then a day without its close is a day without a price. Stored
// days whose closes differ from the files are reported and left as they are. Refused (the
// database unchanged): two different closes of one share on one day, no close to import, a
// damaged latest state, a day the market cannot take (too many shares, a block too long for
// an answer).
Result<std::string> importCloses(MarketDb& db, ImportedCloses& closes,
                                 const ImportSettings& settings);

} // namespace sv::server
