#pragma once

#include "market/demo_market.h"
#include "market/market_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace sv::server::testing {

// Records a small synthetic market (about 880 days, leavers, new and returning names,
// corrections) into a new database file.
inline void writeDemoMarket(const std::filesystem::path& path, int shares = 40) {
    DemoOptions options;
    options.shares = shares;
    options.seed = 11;
    options.endDate = CalendarDate{2026, 3, 13};
    const std::vector<DayInput> days = generateDemoMarket(options).value();
    MarketDb db = MarketDb::open(path, true).value();
    MarketBuilder builder = MarketBuilder::start(db).value();
    Transaction transaction(db.database());
    for (const DayInput& day : days)
        ASSERT_EQ(builder.addDay(day).error(), "");
    builder.saveState();
    transaction.commit();
}

// True when two stores hold the same shares, prices and dates.
inline void expectSameStore(const PriceStore& actual, const PriceStore& expected) {
    EXPECT_EQ(actual.marketDates, expected.marketDates);
    EXPECT_EQ(actual.delistedCount, expected.delistedCount);
    EXPECT_EQ(actual.shareNames, expected.shareNames);
    EXPECT_TRUE(actual.priceRows == expected.priceRows) << "price rows differ";
}

} // namespace sv::server::testing
