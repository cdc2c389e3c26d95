#pragma once

#include "market/demo_market.h"
#include "market/market_builder.h"
#include "market/market_db.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

namespace sv::testing {

// Records a demo market of the given size and seed, whose last day is Friday 11 December
// 2026, in a new database file, as `stockvane-priceserver demo` does.
inline void recordDemoMarket(const std::filesystem::path& file, int shares, std::uint64_t seed) {
    server::DemoOptions options;
    options.shares = shares;
    options.seed = seed;
    options.endDate = CalendarDate{2026, 12, 11};
    const std::vector<server::DayInput> days = server::generateDemoMarket(options).value();
    server::MarketDb db = server::MarketDb::open(file, true).value();
    server::MarketBuilder builder = server::MarketBuilder::start(db).value();
    server::Transaction transaction(db.database());
    for (const server::DayInput& day : days)
        ASSERT_EQ(builder.addDay(day).error(), "");
    builder.saveState();
    transaction.commit();
}

} // namespace sv::testing
