/*
 * Reads portfolio files into a grid and writes them back. Loading goes from portfolioPath through
 * readUserFile to parsePortfolio, which keeps what it can and notes damage in flags instead of
 * failing. Saving is strict: serialisePortfolio builds all the bytes in memory and stops at the
 * first bad cell, and savePortfolio hands them over for writing only when that succeeded. Dates
 * pass through text in both directions, so a grid must be saved with the date format it was loaded
 * with.
 */
#include "portfolio_file.h"

#include "dates/calendar_date.h"
#include "held_share.h"
#include "platform/safe_write.h"
#include "platform/user_file.h"
#include "portfolio_names.h"
#include "store/packed.h"
#include "text/whole_number.h"

#include <climits>
#include <stdexcept>

namespace sv {
namespace fs = std::filesystem;

namespace {

bool isCalendarDate(PackedDate date) {
    // A packed date of 0 means that no purchase date was given, which is not damage.
    if (date == 0) return true;
    const DateParts d = unpackDate(date);
    return isValidDate({PortfolioYearBase + d.yearField, d.month, d.day});
}

// Returns false when the record's purchase date is no calendar date (day 0, month 13): the
// holding is kept without a date, which a later save can store.
bool appendRecord(PortfolioGrid& grid, const PortfolioRecord& record, PortfolioLayout layout,
                  ShortDateFormat format) {
    const int row = grid.appendHolding();
    const bool dateOk = isCalendarDate(record.purchaseDate);
    grid.setField(row, PortfolioField::NameOfShare, record.name);
    grid.setField(row, PortfolioField::PricePaid, packedPriceText(record.pricePaid));
    grid.setField(row, PortfolioField::DateOfPurchase,
                  dateOk ? purchaseDateText(record.purchaseDate, format) : "-");
    // Only the current layout supplies a number held here; holdings from the other layouts start
    // at "0".
    grid.setField(row, PortfolioField::NoHeld,
                  layout == PortfolioLayout::Current ? std::to_string(record.numberHeld) : "0");
    return dateOk;
}

std::string rowError(int row, const std::string& name, const std::string& text, const char* what) {
    return "Row " + std::to_string(row) + " (" + std::string(trimmedName(name)) + "): \"" + text +
           "\" is not " + what + ".";
}

} // namespace

PortfolioLoad parsePortfolio(const std::vector<unsigned char>& bytes, const PriceStore& store,
                             ShortDateFormat format) {
    PortfolioLoad load;
    load.found = true;
    const auto header = readPortfolioHeader(bytes.data(), bytes.size());
    if (!header) {
        // Without a header neither the record size nor the layout is known, so no record can be
        // read and the grid stays empty.
        load.damaged = load.damagedLayout = true;
        return load;
    }
    load.layout = header->layout;
    // Records name their fields, not columns, so an impossible map costs only the order.
    if (!load.grid.setPortfolioColumn(header->map)) load.damagedLayout = true;

    std::size_t at = header->size;
    // Comparing the bytes left with the record size keeps every read inside the buffer. With
    // records of 20 bytes and 50 bytes after the header, two are read and 10 bytes remain.
    for (; bytes.size() - at >= header->recordSize; at += header->recordSize) {
        const PortfolioRecord record = readPortfolioRecord(header->layout, bytes.data() + at);
        // The order of the tests matters: a record whose share is not in the store is skipped
        // before its date is looked at, so it never adds to impossibleDates.
        if (heldShareRow(store, record.name) &&
            !appendRecord(load.grid, record, header->layout, format))
            ++load.impossibleDates;
    }
    // Bytes left over mean that the last record was cut short; the whole records before it are
    // kept.
    if (at != bytes.size()) load.damagedLayout = true;
    // Impossible dates set damaged but not damagedLayout, so a caller can tell the two kinds of
    // damage apart.
    if (load.damagedLayout || load.impossibleDates > 0) load.damaged = true;
    return load;
}

fs::path portfolioPath(const fs::path& folder, const std::string& name, bool fromDat) {
    const std::string_view extension = fromDat ? ".dat" : ".bak";
    if (std::optional<fs::path> found = existingPortfolioFile(folder, name, extension))
        return *found;
    // A portfolio whose file came with a capital extension gets a backup to match.
    if (!fromDat)
        if (const std::optional<fs::path> dat = existingPortfolioFile(folder, name, ".dat");
            dat && dat->extension() == ".DAT")
            return folder / (name + ".BAK");
    return folder / (name + std::string(extension));
}

PortfolioLoad getPortfolioFile(const fs::path& folder, const std::string& name, bool fromDat,
                               const PriceStore& store, ShortDateFormat format) {
    const auto bytes = platform::readUserFile(portfolioPath(folder, name, fromDat));
    if (!bytes) {
        // A missing file and an unreadable one both give an empty grid; only the second counts as
        // found and damaged.
        PortfolioLoad unread;
        // Something other than a file under that name (a folder, a FIFO, a broken entry) is
        // damage; the FIFO is never read, which would wait for ever.
        unread.found = !bytes.failure().missing;
        unread.damaged = unread.damagedLayout = unread.found;
        return unread;
    }
    return parsePortfolio(*bytes, store, format);
}

bool portfolioModifiedAfterLoad(const PortfolioLoad& load, bool fromDat, bool modifiedBefore) {
    if (!load.found) return modifiedBefore;
    return !load.damaged && !fromDat;
}

Result<std::vector<unsigned char>> serialisePortfolio(const PortfolioGrid& grid,
                                                      ShortDateFormat format) {
    std::vector<unsigned char> bytes;
    bytes.reserve(portfolioFileSize(static_cast<std::size_t>(grid.holdingCount())));
    putPortfolioHeader(bytes, grid.portfolioColumn());
    for (int row = 1; row <= grid.holdingCount(); ++row) {
        PortfolioRecord record;
        // The name can be read from column 0 directly because a valid map never moves it.
        record.name = grid.cell(0, row);
        record.pricePaid = parsePriceText(grid.field(row, PortfolioField::PricePaid));
        const std::string& dateText = grid.field(row, PortfolioField::DateOfPurchase);
        const std::string& heldText = grid.field(row, PortfolioField::NoHeld);
        const auto date = parseDateText(dateText, format);
        // This asks whether the text could be parsed, not whether the date is nonzero, so a
        // holding with no date can be saved.
        if (!date)
            return Failure{
                rowError(row, record.name, dateText, "a date of purchase between 1950 and 2077")};
        const auto held = parseWholeNumber(heldText, INT_MIN, INT_MAX);
        if (!held) return Failure{rowError(row, record.name, heldText, "a whole number held")};
        record.purchaseDate = *date;
        record.numberHeld = *held;
        putPortfolioRecord(bytes, record);
    }
    return bytes;
}

Result<void> savePortfolio(const fs::path& folder, const std::string& name,
                           const PortfolioGrid& grid, ShortDateFormat format) {
    // Serialising comes before any file is touched, so a refused cell leaves the .dat and the .bak
    // as they were.
    const Result<std::vector<unsigned char>> file = serialisePortfolio(grid, format);
    if (!file) return file.failure();
    // The new .dat path goes first and the backup path second; swapping them would write the new
    // portfolio over the backup.
    const auto written = platform::writeWithBackup(portfolioPath(folder, name, true),
                                                   portfolioPath(folder, name, false), *file);
    if (!written) return written.failure();
    return {};
}

} // namespace sv
