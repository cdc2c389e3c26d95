#pragma once

#include <array>
#include <string_view>

namespace sv {

// The ten fields of a portfolio row. The number is the field's identity in the column map,
// the file header and the sort keys; four fields are stored in the file, the others are
// computed from the price store whenever the row is valued.
enum class PortfolioField : int {
    NameOfShare = 0,
    ChangeOnDay = 1,
    TotalChange = 2,
    AvPos = 3,
    PriceNow = 4,
    PricePaid = 5,
    DateOfPurchase = 6,
    NoHeld = 7,
    ValuePaid = 8,
    ValueNow = 9,
};

inline constexpr int PortfolioFieldCount = 10;

struct PortfolioFieldInfo {
    std::string_view title; // row 0 text, Windows-1252 ("\xA3" is the pound sign)
    int width;              // column width in pixels, set on every load
    bool stored;            // written to the portfolio file
};

inline constexpr std::array<PortfolioFieldInfo, PortfolioFieldCount> portfolioFields{{
    {"Name of Share", 70, true},
    {"Change on Day", 66, false},
    {"Total %Ch", 29, false},
    {"Av Pos", 21, false},
    {"Price Now", 35, false},
    {"Price Paid", 35, true},
    {"Date of Purchase", 62, true},
    {"No. Held", 35, true},
    {"Value Paid \xA3", 36, false},
    {"Value Now \xA3", 36, false},
}};

constexpr int fieldIndex(PortfolioField field) {
    return static_cast<int>(field);
}

// Entry f is the grid column in which field f is shown.
using PortfolioColumnMap = std::array<int, PortfolioFieldCount>;

constexpr PortfolioColumnMap identityColumnMap() {
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

// True when the map is a permutation of 0..9 that keeps the name in the fixed column 0.
bool isValidColumnMap(const PortfolioColumnMap& map);

} // namespace sv
