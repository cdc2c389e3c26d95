/*
 * Builds a synthetic market from a seed. The calendar is fixed first, then a plan of listings that
 * says when each name is quoted, and then the days are played forward, with each listing carrying
 * its price from one day to the next. One random generator feeds every step, so adding, removing
 * or reordering a draw changes everything drawn after it. Corrections for a day are drawn from the
 * listings quoted the day before, while those still hold that day's cells.
 */
#include "demo_market.h"

#include "random.h"
#include "store/packed.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace sv::server {

namespace {

// One period of quotation of a name: from day `first` up to the day before `leave`.
struct Listing {
    std::string name;
    int first = 0;
    // The quoted days are first <= day < leave, so a listing whose leave equals the day count is
    // quoted to the end.
    int leave = 0;      // first day not quoted; the market's day count when it never leaves
    int returnOf = -1;  // the earlier listing of the same name, for a name that comes back
    double price = 0.0; // pence, evolving day by day
    double volatility = 0.0;
    double gapChance = 0.0;
    // The cell quoted on the listing's latest day, 0 when that day was a gap; corrections start
    // from it.
    PackedPrice lastCell = 0;
};

// Walks back from the end date, keeping market days until count are found, then reverses them to
// oldest first. An end date that is not a market day itself is passed over.
Result<std::vector<CalendarDate>> marketCalendar(const DemoOptions& options, int count) {
    CalendarDate end =
        options.endDate ? *options.endDate : civilFromDays(daysFromCivil(today()) - 1);
    long day = daysFromCivil(end);
    std::vector<CalendarDate> dates;
    while (static_cast<int>(dates.size()) < count) {
        const CalendarDate date = civilFromDays(day--);
        if (isMarketDay(date)) dates.push_back(date);
    }
    if (dates.back().year < MarketYearBase + 1)
        return Failure{"The demo market must start after the year 2000."};
    std::reverse(dates.begin(), dates.end());
    return dates;
}

// Draws until a name is new. The set holds the names as drawn, while the caller gets the padded
// slot, which is the form the listings carry.
std::string randomName(Random& random, std::set<std::string>& used) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (;;) {
        const int length = random.chance(0.1) ? random.between(5, 8) : random.between(2, 4);
        std::string name;
        for (int i = 0; i < length; ++i)
            name += letters[random.between(0, 25)];
        if (length >= 5 && random.chance(0.3)) name[static_cast<std::size_t>(length - 1)] = '.';
        if (used.insert(name).second) return nameSlot(name);
    }
}

// Start prices as a pence market looks: a good third under 50p, most below 2,000p.
double startPrice(Random& random) {
    const double u = random.uniform();
    // Spreads prices evenly by ratio rather than by amount: between 0.5p and 50p, half the draws
    // fall below 5p.
    auto logUniform = [&](double low, double high) {
        return low * std::exp(random.uniform() * std::log(high / low));
    };
    if (u < 0.37) return logUniform(0.5, 50.0);
    if (u < 0.95) return logUniform(50.0, 2000.0);
    return logUniform(2000.0, 6000.0);
}

// Quarter pennies below 10p, whole pence above.
PackedPrice toCell(double pence) {
    // 7.3p gives 29.2, rounded to 29 quarters or 7.25p. The floor of one quarter keeps a real
    // price from becoming cell 0, which means no price.
    if (pence < 10.0) return packQuarters(std::max(1L, std::lround(pence * 4.0)));
    return static_cast<PackedPrice>(std::min(16383L, std::lround(pence)));
}

Listing newListing(Random& random, std::string name, int first, int dayCount) {
    Listing listing{std::move(name), first, dayCount};
    listing.price = startPrice(random);
    const bool penny = listing.price < 50.0;
    listing.volatility = penny ? 0.03 : 0.015;
    listing.gapChance = penny ? 0.04 : 0.01;
    return listing;
}

std::vector<Listing> planListings(Random& random, const DemoOptions& options, int dayCount) {
    std::set<std::string> used;
    std::vector<Listing> listings;
    const int shares = std::max(options.shares, 10);
    // With 2500 shares this gives 2250 initial names, 400 issues and up to 150 leavers, so about
    // 2500 remain quoted at the end.
    const int initial = shares * 9 / 10;
    const int issues = std::max(shares * 16 / 100, 15);
    for (int i = 0; i < initial; ++i)
        listings.push_back(newListing(random, randomName(random, used), 0, dayCount));
    for (int i = 0; i < issues; ++i) {
        // Some issues on each of the last five days, so that an update brings new shares.
        const int first = i < 15 ? dayCount - 1 - i % 5 : random.between(1, dayCount - 1);
        listings.push_back(newListing(random, randomName(random, used), first, dayCount));
    }

    const int leavers = std::max(shares * 6 / 100, 10);
    for (int i = 0; i < leavers; ++i) {
        Listing& listing = listings[static_cast<std::size_t>(random.between(0, initial - 1))];
        // The same listing can be drawn twice; the second draw is dropped, so fewer names than
        // planned may leave.
        if (listing.leave != dayCount) continue;
        // Leavers trade for weeks first, so each leaves enough history to be kept as delisted.
        const int earliest = listing.first + 25;
        // The first ten draws leave on the last five days, so that recent updates carry leavers as
        // well as new shares.
        listing.leave = i < 10 ? dayCount - 1 - i % 5 : random.between(earliest, dayCount - 1);
    }

    const std::size_t planned = listings.size();
    int returning = 0;
    // The bound was taken before any return was added, so a returning listing is not itself
    // considered for another return.
    for (std::size_t i = 0; i < planned && returning < 12; ++i) {
        const Listing& gone = listings[i];
        // Leaving at least 60 days before the end guarantees room for the shortest absence of 15
        // days. It also skips listings that never leave.
        if (gone.leave > dayCount - 60) continue;
        Listing back = newListing(random, gone.name, 0, dayCount);
        // The upper limit keeps the return on or before the last day, dayCount - 1.
        back.first = gone.leave + random.between(15, std::min(200, dayCount - 1 - gone.leave));
        back.returnOf = static_cast<int>(i);
        listings.push_back(back);
        ++returning;
    }
    return listings;
}

void advancePrice(Random& random, Listing& listing) {
    // The step is applied as an exponent, so prices move by ratio and cannot reach zero. About one
    // day in 250 adds a jump of 0.1 to 0.5 either way, and the clamp keeps the result within what
    // toCell can hold.
    double step = listing.volatility * random.normal();
    if (random.chance(0.004))
        step += (random.chance(0.5) ? 1 : -1) * (0.1 + 0.4 * random.uniform());
    listing.price = std::clamp(listing.price * std::exp(step), 0.25, 16000.0);
}

std::vector<NamedCell> corrections(Random& random, const std::vector<Listing*>& quotedBefore,
                                   int day) {
    std::vector<NamedCell> result;
    if (quotedBefore.empty() || !random.chance(0.25)) return result;
    std::set<std::string> named;
    for (int k = random.between(1, 2); k > 0; --k) {
        const Listing* listing = quotedBefore[static_cast<std::size_t>(
            random.between(0, static_cast<int>(quotedBefore.size()) - 1))];
        // Skips a share that had no price to correct, one no longer quoted today and one already
        // corrected today. A skipped draw is not repeated, so a day may end up with no correction.
        if (listing->lastCell == 0 || listing->leave <= day || !named.insert(listing->name).second)
            continue;
        // Moves the old price by at most 3% either way: 200p becomes something from 194p to 206p.
        // Rounding can give the same cell again, which is then not reported.
        const PackedPrice fixed =
            toCell(unpackPrice(listing->lastCell) * (1.0 + 0.06 * (random.uniform() - 0.5)));
        if (fixed != listing->lastCell) result.emplace_back(listing->name, fixed);
    }
    return result;
}

} // namespace

Result<std::vector<DayInput>> generateDemoMarket(const DemoOptions& options) {
    const int dayCount = DayCount + std::max(options.extraDays, 1);
    Random random(options.seed);
    const Result<std::vector<CalendarDate>> calendar = marketCalendar(options, dayCount);
    if (!calendar) return calendar.failure();
    std::vector<Listing> listings = planListings(random, options, dayCount);

    std::vector<DayInput> days;
    // These point into listings, which must not grow or be reordered while the days are generated.
    std::vector<Listing*> quotedBefore;
    for (int day = 0; day < dayCount; ++day) {
        // Corrections must be drawn before the loop below replaces each lastCell with today's
        // value.
        DayInput input{
            (*calendar)[static_cast<std::size_t>(day)], {}, corrections(random, quotedBefore, day)};
        std::vector<Listing*> quoted;
        for (Listing& listing : listings) {
            if (day < listing.first || day >= listing.leave) continue;
            // A returning name resumes at the price its earlier listing had when it left; that
            // listing no longer moves.
            if (day == listing.first && listing.returnOf >= 0)
                listing.price = listings[static_cast<std::size_t>(listing.returnOf)].price;
            else if (day > listing.first)
                advancePrice(random, listing);
            const bool gap = day > listing.first && random.chance(listing.gapChance);
            listing.lastCell = gap ? 0 : toCell(listing.price);
            input.listed.emplace_back(listing.name, listing.lastCell);
            quoted.push_back(&listing);
        }
        std::sort(input.listed.begin(), input.listed.end());
        days.push_back(std::move(input));
        quotedBefore = std::move(quoted);
    }
    return days;
}

} // namespace sv::server
