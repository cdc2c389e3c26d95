// What a search shows: the value of a pair, the report it adds to the results pane, the map
// picture and the PNG file of it.
#include "backtest/map/png_file.h"
#include "backtest/map/profit_map_picture.h"
#include "backtest/search/profit_report.h"
#include "backtest/search/profit_search.h"
#include "support/backtest_fixture.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace sv {
namespace {

using Lines = std::vector<std::string>;

// The division drops the fraction on either side of zero: 20 / 7 gives 2 and -20 / 7 gives -2,
// where rounding down would give -3. No trades gives 0 and must not divide.
TEST(SearchValue, IsTheProfitOrItsShareOfEachTradeTowardsZero) {
    const struct {
        SimulationOutcome outcome;
        bool perTrade;
        int value;
    } cases[] = {{{20, 7}, true, 2}, {{-20, 7}, true, -2}, {{20, 7}, false, 20},
                 {{6, 7}, true, 0},  {{0, 0}, true, 0},    {{-13, 1}, true, -13}};
    for (const auto& c : cases)
        EXPECT_EQ(searchValue(c.outcome, c.perTrade), c.value)
            << c.outcome.percent << "/" << c.outcome.trades;
}

// A search that found (3, 45) with the given value and trades.
ProfitSearch foundAt(int best, int trades, bool perTrade) {
    // The pair is fixed, so the cases differ in value, trades and wording only. The cancelled flag
    // keeps its default, and a test that needs it sets it afterwards.
    ProfitSearch search;
    search.perTrade = perTrade;
    search.best = best;
    search.bestFirst = 3;
    search.bestSecond = 45;
    search.bestTrades = trades;
    return search;
}

// The report is the description of the search, an empty line, the best pair and the separator. A
// single trade is written without the plural, the threshold appears only for a penny scope, and a
// Yahoo file gives its days instead of the months.
TEST(ProfitSearchReport, SaysWhatWasSearchedAndTheBestPair) {
    BacktestSettings twoConditions;
    twoConditions.averages.simpleAverages = false;
    twoConditions.buyParallel = twoConditions.sellParallel = true;
    twoConditions.months = 12;
    const std::string separator(67, '-');
    // A default ProfitSearch stands for a search that found no pair, so its report must say so
    // rather than print a best of 0%.
    const struct {
        ProfitSearch search;
        BacktestSettings settings;
        ReportSubject subject;
        Lines lines;
    } cases[] = {
        {foundAt(57, 12, false),
         {},
         shareReportSubject("ACME     "),
         {"Created \"absolute overall profit\" graph of 36-month backtest for \"ACME\", using "
          "simple averages.",
          "", "Maximum overall profit of 57% with 12 trades, using averages (3, 45)", separator}},
        {foundAt(2, 1, true),
         twoConditions,
         scopeReportSubject({ShareScope::NowPenny, 40}),
         {"Created \"average profit per trade\" graph of 12-month backtest for \"NowPennyAvg\" "
          "(threshold of 40p), using exp. averages, buying only when both averages rising, "
          "selling only when both averages falling.",
          "", "Maximum average profit per trade of 2% with 1 trade, using averages (3, 45)",
          separator}},
        {ProfitSearch{},
         {},
         scopeReportSubject({ShareScope::AllShares, 40}),
         {"Created \"absolute overall profit\" graph of 36-month backtest for \"AllShareAvg\", "
          "using simple averages.",
          "", "Insufficient historical prices to find best.", separator}},
        {ProfitSearch{},
         {},
         yahooReportSubject(1, "one.csv"),
         {"Created \"absolute overall profit\" graph of 1-day backtest with yahoo data from file "
          "one.csv, using simple averages.",
          "", "Insufficient historical prices to find best.", separator}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(profitSearchReport(c.search, c.settings, c.subject), c.lines) << c.lines[0];
    // Cancelling outweighs a best pair already found: neither the pair nor the description of the
    // search may appear.
    ProfitSearch cancelled = foundAt(57, 12, false);
    cancelled.cancelled = true;
    EXPECT_EQ(profitSearchReport(cancelled, {}, shareReportSubject("ACME     ")),
              (Lines{"Optimisation cancelled.", separator}));
}

// Frame, ticks and numbers are drawn in pure black, so this finds ink. The lowest pair of a map is
// black as well, so it tells ink apart only where no pair is that dark.
bool black(const MapPicture& picture, int x, int y) {
    return picture.pixel(x, y) == std::array<std::uint8_t, 3>{0, 0, 0};
}

// The second length runs along x and the first along y. A pixel whose channels differ fails the
// test here, and its red channel is returned all the same.
int greyAt(const MapPicture& picture, int a, int b) {
    const auto p = picture.pixel(mapX(b), mapY(a));
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
    return p[0];
}

// The bounds reach the longest length of 199, so the whole map is drawn. The map itself is left at
// zeros.
ProfitSearch storedSearch() {
    ProfitSearch search;
    search.bounds = {198, 199, 199, 199};
    return search;
}

// With all values equal there is no range to scale by, and the pairs must then not come out black.
// The area inside the frame is 199 by 199 pixels, one for each pair of lengths.
TEST(ProfitMapPicture, AllZerosDrawTheFrameAndScalesOnly) {
    const MapPicture picture = drawProfitMap(storedSearch());
    int inked = 0;
    for (int y = 4; y <= 202; ++y)
        for (int x = 26; x <= 224; ++x)
            inked += !black(picture, x, y) ? 0 : 1;
    EXPECT_EQ(inked, 0) << "nothing inside the frame";
    // One loop walks all four sides: i is the row for the left and right sides, and i + 22 turns 3
    // to 203 into the columns 25 to 225.
    for (int i = 3; i <= 203; ++i) {
        EXPECT_TRUE(black(picture, 25, i) && black(picture, 225, i)) << i;
        EXPECT_TRUE(black(picture, i + 22, 3) && black(picture, i + 22, 203)) << i;
    }
    // Ticks reach five pixels out, as a pen draws up to its end point.
    EXPECT_TRUE(black(picture, 21, 23) && !black(picture, 20, 23));
    EXPECT_TRUE(black(picture, 45, 207) && !black(picture, 45, 208));
    // The numbers stand left of the ticks and below them.
    int leftInk = 0, bottomInk = 0;
    // Stops at column 19, short of the ticks that end at column 21, so only the numbers can add
    // ink. The rows from 209 down do the same below the frame.
    for (int y = 0; y < MapPicture::Size; ++y)
        for (int x = 0; x < 20; ++x)
            leftInk += black(picture, x, y);
    for (int y = 209; y < 217; ++y)
        for (int x = 0; x < MapPicture::Size; ++x)
            bottomInk += black(picture, x, y);
    EXPECT_GT(leftInk, 0);
    EXPECT_GT(bottomInk, 0);
}

// The grey is (value - lowest) * 255 / (best - lowest) in whole numbers. From -100 to 200, a value
// of 50 gives 150 * 255 / 300 = 127 and a pair never set reads 0 and gives 85.
TEST(ProfitMapPicture, PairsAreGreyFromTheLowestToTheBest) {
    ProfitSearch search = storedSearch();
    search.profitMap.set(3, 45, 200);
    search.profitMap.set(10, 20, -100);
    search.profitMap.set(1, 2, 50);
    search.best = 200;
    search.lowest = -100;
    const MapPicture picture = drawProfitMap(search);
    EXPECT_EQ(greyAt(picture, 3, 45), 255);
    EXPECT_EQ(greyAt(picture, 45, 3), 255) << "both halves";
    EXPECT_EQ(greyAt(picture, 10, 20), 0);
    EXPECT_EQ(greyAt(picture, 1, 2), 150 * 255 / 300);
    EXPECT_EQ(greyAt(picture, 7, 7), 100 * 255 / 300) << "the diagonal reads 0";
    EXPECT_EQ(greyAt(picture, 199, 199), 100 * 255 / 300);

    // Nothing above 0: the brightest pairs are those of 0.
    ProfitSearch losses = storedSearch();
    // The best is not set here, and 0 must still be the top of the scale: -40 is black, and the
    // unset pair (5, 7) is white.
    losses.profitMap.set(5, 6, -40);
    losses.lowest = -40;
    EXPECT_EQ(greyAt(drawProfitMap(losses), 5, 6), 0);
    EXPECT_EQ(greyAt(drawProfitMap(losses), 5, 7), 255);
}

TEST(ProfitMapPicture, AShortYahooFileDrawsOnlyItsLengths) {
    ProfitSearch search;
    // The file's lengths end at 150. Since the best pair and the empty area are both 255, the pair
    // (1, 150) shows that lengths within the file are really drawn: its 0 is the lowest value, so
    // it is black.
    search.bounds = {149, 150, 149, 150};
    search.profitMap.set(149, 150, 10);
    search.best = 10;
    const MapPicture picture = drawProfitMap(search);
    EXPECT_EQ(greyAt(picture, 149, 150), 255);
    EXPECT_EQ(greyAt(picture, 149, 151), 255) << "beyond the file: left white";
    EXPECT_EQ(greyAt(picture, 1, 150), 0);
}

// The range of 4,000,000,000 does not fit a 32-bit int, nor does a difference times 255, so the
// sum needs a wider type. The middle value gives 127.5, cut to 127.
TEST(GreyLevel, HoldsLargePercentages) {
    EXPECT_EQ(greyLevel(2'000'000'000, -2'000'000'000, 2'000'000'000), 255);
    EXPECT_EQ(greyLevel(0, -2'000'000'000, 2'000'000'000), 127);
}

// Reads a chunk's length at the offset.
std::uint32_t bigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    // PNG numbers have their highest byte first. Each shifted byte is widened beforehand, as a
    // plain byte becomes a signed int and a shift by 24 could reach its sign bit. The four bytes
    // from the offset on must exist.
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
           std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

TEST(PngFile, HoldsThePictureRowByRow) {
    std::vector<std::uint8_t> rgb(3 * 2 * 3);
    // The largest value is 17 * 13 = 221, so no byte wraps and all 18 differ; a swapped channel,
    // pixel or row would show.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i * 13);
    const std::vector<std::uint8_t> png = encodePng(3, 2, rgb);
    // The least size is the signature of 8 bytes, the header chunk of 25 and 12 bytes of framing
    // each for the data and end chunks. It guards the fixed offsets read below.
    ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
    EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian(png, 16), 3u);
    EXPECT_EQ(bigEndian(png, 20), 2u);
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2) << "truecolour";
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    EXPECT_EQ(bigEndian(png, 29), crc32(0, png.data() + 12, 17)) << "the header's CRC";
    const std::size_t idat = 33;
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    const std::uint32_t length = bigEndian(png, idat);
    // Each row is one filter byte and 3 * 3 colour bytes, so two rows take 20 bytes. The filter
    // byte 0 means the row is stored unfiltered, which lets the pixels be compared directly.
    std::vector<std::uint8_t> raw(2 * (1 + 9));
    // Goes in as the room in the buffer and comes back as the number of bytes unpacked.
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawSize, png.data() + idat + 8, length), Z_OK);
    std::vector<std::uint8_t> expected = {0};
    expected.insert(expected.end(), rgb.begin(), rgb.begin() + 9);
    expected.push_back(0);
    expected.insert(expected.end(), rgb.begin() + 9, rgb.end());
    EXPECT_EQ(raw, expected);
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
    // A picture of 3 by 3 needs 27 bytes, and the buffer holds 18, so the size must be refused
    // before any row is read.
    EXPECT_THROW(encodePng(3, 3, rgb), std::invalid_argument);
}

} // namespace
} // namespace sv
