// The exponential averages of many rows at once: the vector lanes against the long double
// steps they stand in for, on real closing prices and on a market with gaps and suspensions.
#include "analysis/average_steps.h"
#include "analysis/exponential_lanes.h"
#include "analysis/exponential_vectors.h"
#include "store/packed.h"
#include "support/analysis_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace sv {
namespace {

// The closing prices (fifth field) of a Yahoo download, in file order.
std::vector<double> closesOf(const std::string& file) {
    std::ifstream in(std::string(SV_YAHOO_DATA) + "/" + file);
    std::vector<double> closes;
    std::string line;
    std::getline(in, line); // heading
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string field;
        for (int f = 0; f < 5 && std::getline(fields, field, ','); ++f) {
        }
        closes.push_back(std::atof(field.c_str()));
    }
    return closes;
}

// Rows of DayCount days cut from each download every few days, the prices read as pence and
// as hundredths of pence (cells too large for a price are gaps); shorter downloads give a
// share listed late.
PriceStore realPriceStore() {
    std::vector<testing::NamedRow> rows;
    for (const char* file :
         {"yhoo-current-1996-2014.csv", "nvda-current-1999-2014.csv", "orcl-legacy-iso-2000.csv",
          "lloy-l-current-2019-2020.csv", "msft-legacy-dmonyy-2003.csv"}) {
        const std::vector<double> closes = closesOf(file);
        EXPECT_GT(closes.size(), 60u) << file;
        const int size = static_cast<int>(closes.size());
        for (double scale : {1.0, 100.0}) {
            for (int end = std::min(size, DayCount); end <= size; end += 7) {
                PriceRow row{};
                const int days = std::min(end, DayCount);
                for (int k = 0; k < days; ++k)
                    row[static_cast<size_t>(DayCount - days + k)] = testing::cellOf(
                        std::round(closes[static_cast<size_t>(end - days + k)] * scale * 4) / 4);
                rows.push_back({std::string(file).substr(0, 4) + std::to_string(end), row});
            }
        }
    }
    return testing::storeOf(rows);
}

// Random walks in quarter pence: shares listed late, one-day gaps, and long suspensions
// (runs of empty cells), in which a short average decays to tiny values and 0.
PriceStore walkStore(int shares) {
    std::mt19937 random(11);
    std::vector<testing::NamedRow> rows;
    for (int i = 0; i < shares; ++i) {
        PriceRow row{};
        const int first = i % 4 == 0 ? static_cast<int>(random() % DayCount) : 0;
        const int suspended = i % 7 == 0 ? static_cast<int>(random() % DayCount) : DayCount;
        const int resumed = suspended + static_cast<int>(random() % 400);
        long quarters = 1 + static_cast<long>(random() % 60000);
        for (int d = first; d < DayCount; ++d) {
            quarters = std::clamp(quarters + static_cast<long>(random() % 41) - 20, 1L, 65535L);
            const bool empty = (d >= suspended && d < resumed) || random() % 50 == 0;
            row[static_cast<size_t>(d)] = empty ? 0 : packQuarters(quarters);
        }
        rows.push_back({"W" + std::to_string(i), row});
    }
    return testing::storeOf(rows);
}

void expectUnitsAgree(const PriceStore& store) {
    std::vector<int> rows(static_cast<size_t>(store.shareCount()));
    for (int i = 0; i < store.shareCount(); ++i)
        rows[static_cast<size_t>(i)] = i;
    for (const auto& [n1, n2] : {std::pair{1, 20},
                                 {2, 3},
                                 {5, 40},
                                 {12, 26},
                                 {28, 87},
                                 {50, 200},
                                 {150, 499},
                                 {400, 499}}) {
        const SmoothingFactors f = smoothingFactors(n1, n2);
        setExponentialUnit(ExponentialUnit::Plain);
        const auto plain = lastExponentialAveragesOf(store, rows, n1, n2, f);
        setExponentialUnit(ExponentialUnit::Widest);
        const auto lanes = lastExponentialAveragesOf(store, rows, n1, n2, f);
        ASSERT_EQ(lanes.size(), plain.size());
        int formed = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ASSERT_EQ(lanes[i].has_value(), plain[i].has_value()) << n1 << "/" << n2 << " " << i;
            if (!plain[i]) continue;
            ++formed;
            // Bit for bit: -0 and 0 would compare equal, but no average is negative.
            EXPECT_EQ(lanes[i]->e1, plain[i]->e1) << n1 << "/" << n2 << " row " << i;
            EXPECT_EQ(lanes[i]->e2, plain[i]->e2) << n1 << "/" << n2 << " row " << i;
        }
        EXPECT_GT(formed, store.shareCount() / 2) << n1 << "/" << n2;
    }
}

TEST(ExponentialUnits, VectorLanesEqualTheLongDoubleStepsOnRealPrices) {
    if (!chainVectorsAvailable()) GTEST_SKIP() << "no vector lanes on this processor or build";
    const PriceStore store = realPriceStore();
    ASSERT_GT(store.shareCount(), 1000);
    expectUnitsAgree(store);
}

TEST(ExponentialUnits, VectorLanesEqualTheLongDoubleStepsThroughGapsAndSuspensions) {
    if (!chainVectorsAvailable()) GTEST_SKIP() << "no vector lanes on this processor or build";
    expectUnitsAgree(walkStore(1500));
}

// Steps whose exact value lies so close to a float midpoint that double arithmetic rounds to
// the other float than the long double step does: (average, price in quarter pence, n, the
// long double step's float). Each must come out of the lanes as the long double step gives.
// Such steps are about one in a billion; these were found by a search among averages up to
// 65,535 pence, above what a cell holds, where the arithmetic is the same.
TEST(ChainLanes, StepsNearAFloatMidpointTakeTheLongDoubleStep) {
    if (!chainVectorsAvailable()) GTEST_SKIP() << "no vector lanes on this processor or build";
    const struct {
        float average;
        int quarters;
        int n;
        float expected;
    } cases[] = {
        {0x1.5ba39ap+15f, 1389, 428, 0x1.5a07f2p+15f},
        {0x1.121d52p+15f, 16071, 288, 0x1.106f4ep+15f},
        {0x1.be209ap+15f, 51815, 428, 0x1.bc84f2p+15f},
    };
    constexpr int Last = DayCount - 1;
    std::vector<PriceRow> rows(std::size(cases));
    ChainLanesInput<8> lanes;
    for (std::size_t start = 0; start < std::size(cases); start += 8) {
        for (std::size_t k = 0; k < 8; ++k) {
            const auto& c = cases[std::min(start + k, std::size(cases) - 1)];
            PriceRow& row = rows[std::min(start + k, std::size(cases) - 1)];
            row[Last] = packQuarters(c.quarters);
            const float alpha = smoothingFactors(c.n, c.n + 1).alpha1;
            ASSERT_EQ(steps::recurrence(c.average, steps::extendedPrice(row, Last), alpha),
                      c.expected);
            const double x = c.quarters / 4.0;
            ASSERT_NE(static_cast<float>(c.average + (x - c.average) * double(alpha)), c.expected)
                << "not a case where double arithmetic differs";
            lanes.rows[k] = &row;
            lanes.averages[k] = c.average;
            lanes.alphas[k] = alpha;
        }
        runChainLanes(lanes, Last);
        for (std::size_t k = 0; k < 8 && start + k < std::size(cases); ++k)
            EXPECT_EQ(lanes.averages[k], cases[start + k].expected) << start + k;
    }
}

} // namespace
} // namespace sv
