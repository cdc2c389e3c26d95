#pragma once

#include "portfolio_grid.h"
#include "portfolio_record.h"
#include "portfolio_text.h"
#include "result/result.h"
#include "store/price_store.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sv {

// The outcome of reading a portfolio file into a fresh grid.
struct PortfolioLoad {
    PortfolioGrid grid; // always whole: titles, holdings read, empty last row, valid map
    PortfolioLayout layout = PortfolioLayout::Current;
    bool found = false; // the file existed
    // The file was unreadable, shorter than its header, cut inside a record, held a column
    // map that is not a permutation with the name first or a purchase date that is no
    // calendar date. The grid keeps every whole record read (with the identity map when the
    // stored one was impossible, and "-" for an impossible date).
    bool damaged = false;
    int impossibleDates = 0; // holdings whose stored purchase date was no calendar date
    // Damage beyond impossible dates: the header, the column map or a record cut short.
    bool damagedLayout = false;

    // True when the file existed and was read without error.
    bool ok() const { return found && !damaged; }
};

// Returns the grid held by the bytes of a portfolio file in any of the three layouts.
// Holdings whose name does not occur in the store's names are left out. Computed cells stay
// blank; dates are written in the given short date form with a four-digit year.
PortfolioLoad parsePortfolio(const std::vector<unsigned char>& bytes, const PriceStore& store,
                             ShortDateFormat format = {});

// Returns the path of a portfolio's current (".dat") or backup (".bak") file: the existing
// file whose extension matches in any case, else the name with the extension in the case of
// the portfolio's existing .dat file (lower case for a new portfolio).
std::filesystem::path portfolioPath(const std::filesystem::path& folder, const std::string& name,
                                    bool fromDat);

// Reads the portfolio's .dat (fromDat) or .bak file. A missing file gives an empty grid
// with found false.
PortfolioLoad getPortfolioFile(const std::filesystem::path& folder, const std::string& name,
                               bool fromDat, const PriceStore& store, ShortDateFormat format = {});

// Returns whether the loaded portfolio counts as unsaved: a backup read whole is (so it can
// be saved as current at once), a .dat file read whole is not, a damaged read never is, and
// a missing file leaves the flag as it was.
bool portfolioModifiedAfterLoad(const PortfolioLoad& load, bool fromDat, bool modifiedBefore);

// Returns the file bytes of the grid: the header of its column map and one record per
// holding in grid order. Refuses the first Date of Purchase that is not a date of the short
// date form in 1950..2077 or No. Held that is not a signed 32-bit whole number, naming its row,
// the holding and the text ("Row 2 (XYZ): "12.5" is not a whole number held.").
Result<std::vector<unsigned char>> serialisePortfolio(const PortfolioGrid& grid,
                                                      ShortDateFormat format = {});

// Writes the grid as the portfolio's new .dat file, keeping the previous one as its .bak.
// The new file is complete under a temporary name before anything is renamed. Fails with
// the reason; a refused grid leaves both files untouched.
Result<void> savePortfolio(const std::filesystem::path& folder, const std::string& name,
                           const PortfolioGrid& grid, ShortDateFormat format = {});

} // namespace sv
