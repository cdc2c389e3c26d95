// Reading Yahoo price files: both layouts, their line ends and short lines, the errors that
// stop a run, and the real downloads kept in tests/data/yahoo.
#include "backtest/backtest_run.h"
#include "backtest/yahoo/yahoo_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace sv {
namespace {

constexpr const char* Heading = "Date,Open,High,Low,Close,Volume,Adj Close\n";

YahooData readOk(const std::string& bytes, char separator = '.') {
    YahooRead read = readYahooData(bytes, "test.csv", separator);
    EXPECT_EQ(read.error(), "") << bytes;
    return read ? *read : YahooData{};
}

std::vector<float> pricesOf(const YahooData& data) {
    std::vector<float> prices;
    for (const GraphPoint& point : data.yahooSeries)
        prices.push_back(point.price);
    return prices;
}

TEST(YahooFile, ReadsTheOlderLayoutOldestDayFirst) {
    const YahooData data = readOk(std::string(Heading) + "9-Mar-05,1,2,3,123.5,9\n"
                                                         "8-Mar-05,1,2,3,122,9\n"
                                                         "7-Mar-05,1,2,3,121.25,9\n");
    EXPECT_EQ(data.yahooDates, (std::vector<PackedDate>{2663, 2664, 2665}));
    EXPECT_EQ(pricesOf(data), (std::vector<float>{121.25f, 122, 123.5f}));
    EXPECT_EQ(yahooDateText(data, 0), "7/3/05");
    const BacktestRun run = backtestYahoo(data, BacktestSettings{});
    EXPECT_EQ(run.lines[0], "Trading 3 market days with yahoo data from file test.csv, using "
                            "single 5-day simple moving average.");
    EXPECT_EQ(run.lines[4], "No trades possible.");
}

TEST(YahooFile, ReadsTheDateAndPriceOfEachKindOfLine) {
    const struct {
        const char* name;
        const char* line;
        char separator;
        PackedDate date;
        float price;
    } cases[] = {
        {"one-digit day", "7-Mar-05,1,2,3,121.25,9\n", '.', 2663, 121.25f},
        {"two-digit day moves the rest along", "17-Mar-05,1,2,3,121.25,9\n", '.', 2673, 121.25f},
        {"CR LF", "7-Mar-05,1,2,3,121.25,9\r\n", '.', 2663, 121.25f},
        {"CR LF after five fields", "7-Mar-05,1,2,3,121.25\r\n", '.', 2663, 121.25f},
        {"last line without LF", "7-Mar-05,1,2,3,121.25", '.', 2663, 121.25f},
        {"fewer than five fields", "7-Mar-05,1,2,3\n", '.', 2663, 0},
        {"shorter than its date", "7-Mar-0", '.', 7 + 3 * 32, 0},
        {"month not found", "7-Mrz-05,1,2,3,5,9\n", '.', 7 + 5 * 512, 5},
        {"a word for a price", "7-Mar-05,1,2,3,n/a,9\n", '.', 2663, 0},
        {"an empty price", "7-Mar-05,1,2,3,,9\n", '.', 2663, 0},
        {"a point where the locale writes a comma", "7-Mar-05,1,2,3,121.25,9\n", ',', 2663, 0},
        {"whole pence in that locale", "7-Mar-05,1,2,3,121,9\n", ',', 2663, 121},
        {"ISO date", "2005-03-07,1,2,3,121.25,9\n", '.', 2663, 121.25f},
        {"ISO date before 2000 keeps two digits", "1996-04-12,1,2,3,1.375,1\n", '.',
         12 + 4 * 32 + 96 * 512, 1.375f},
        {"ISO, CR LF after five fields", "2020-11-26,1,2,3,36.455002\r\n", '.',
         26 + 11 * 32 + 20 * 512, 36.455002f},
        // The ISO layout writes '.' in every locale; the older one follows the locale.
        {"ISO in a comma locale", "2005-03-07,1,2,3,121.25,9\n", ',', 2663, 121.25f},
        {"ISO whole number in a comma locale", "2005-03-07,1,2,3,121,9\n", ',', 2663, 121},
        {"CR alone", "7-Mar-05,1,2,3,121.25\r", '.', 2663, 121.25f},
    };
    for (const auto& c : cases) {
        const YahooData data = readOk(std::string(Heading) + c.line, c.separator);
        ASSERT_EQ(data.yahooSeries.size(), 1u) << c.name;
        EXPECT_EQ(data.yahooDates[0], c.date) << c.name;
        EXPECT_EQ(data.yahooSeries[0].price, c.price) << c.name;
    }
}

TEST(YahooFile, TakesTheOrderOfISODatesFromTheDatesAndSkipsDaysWithoutTrading) {
    const std::vector<std::string> files = {
        std::string(Heading) + "2020-04-14,1,2,3,6,9\n2020-04-10,null,null,null,null,null,null\n"
                               "2020-04-09,1,2,3,5,9\n",
        std::string(Heading) + "2020-04-09,1,2,3,5,9\n\n2020-04-10,null,null,null,null,null,null\n"
                               "2020-04-14,1,2,3,6,9",
    };
    for (const std::string& file : files) {
        const YahooData data = readOk(file);
        EXPECT_EQ(pricesOf(data), (std::vector<float>{5, 6})) << file;
        ASSERT_EQ(data.yahooDates.size(), 2u);
        EXPECT_EQ(yahooDateText(data, 0), "9/4/20") << file;
    }
}

TEST(YahooFile, PutsTheDaysInDateOrder) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<float> prices;
        const char* firstDate;
    } cases[] = {
        {"ISO days shuffled are sorted",
         "2020-04-14,1,2,3,6,9\n2020-04-09,1,2,3,5,9\n2020-04-13,1,2,3,7,9\n",
         {5, 7, 6},
         "9/4/20"},
        {"ISO across the century",
         "2000-01-03,1,2,3,2,9\n1999-12-31,1,2,3,1,9\n",
         {1, 2},
         "31/12/99"},
        {"older layout across the century",
         "3-Jan-00,1,2,3,2,9\n31-Dec-99,1,2,3,1,9\n",
         {1, 2},
         "31/12/99"},
        {"older layout, a month not found stays where it is",
         "9-Mar-05,1,2,3,3,9\n7-Mrz-05,1,2,3,2,9\n8-Mar-05,1,2,3,1,9\n",
         {1, 2, 3},
         "8/3/05"},
        {"lines ending in CR alone",
         "9-Mar-05,1,2,3,3,9\r8-Mar-05,1,2,3,2,9\r7-Mar-05,1,2,3,1\r",
         {1, 2, 3},
         "7/3/05"},
        {"ISO, CR alone", "2020-04-09,1,2,3,5,9\r2020-04-14,1,2,3,6,9\r", {5, 6}, "9/4/20"},
    };
    for (const auto& c : cases) {
        const std::string heading = c.bytes.find('\r') != std::string::npos
                                        ? "Date,Open,High,Low,Close,Volume,Adj Close\r"
                                        : Heading;
        const YahooData data = readOk(heading + c.bytes);
        EXPECT_EQ(pricesOf(data), c.prices) << c.name;
        ASSERT_FALSE(data.yahooDates.empty()) << c.name;
        EXPECT_EQ(yahooDateText(data, 0), c.firstDate) << c.name;
    }
}

// A file out of order, with a date twice or a price below 0 would give a wrong report; it is
// refused with its line named, and a UTF-16 file with a message free of NUL bytes.
TEST(YahooFile, RefusesDaysOutOfOrderDatesTwiceNegativePricesAndUtf16) {
    const std::string legacyHint =
        ", but a file with dates like 7-Mar-05 lists the newest day first.";
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"7-Mar-05,1,2,3,1,9\n8-Mar-05,1,2,3,2,9\n",
         "\"test.csv\", line 3: 8-Mar-05 comes after 7-Mar-05 of line 2" + legacyHint},
        {"9-Mar-05,1,2,3,1,9\n7-Mar-05,1,2,3,2,9\n\n8-Mar-05,1,2,3,2,9\n",
         "\"test.csv\", line 5: 8-Mar-05 comes after 7-Mar-05 of line 3" + legacyHint},
        {"8-Mar-05,1,2,3,1,9\r\n8-Mar-05,1,2,3,2,9\r\n",
         "\"test.csv\", line 3: the date 8-Mar-05 is on line 2 too."},
        {"2020-04-09,1,2,3,5,9\n2020-04-14,1,2,3,6,9\n2020-04-09,1,2,3,7,9\n",
         "\"test.csv\", line 4: the date 2020-04-09 is on line 2 too."},
        {"2020-04-09,1,2,3,-5,9\n", "\"test.csv\", line 2: the price \"-5\" is below 0."},
        {"8-Mar-05,1,2,3,2,9\n7-Mar-05,1,2,3,-0.25,9\n",
         "\"test.csv\", line 3: the price \"-0.25\" is below 0."},
    };
    for (const auto& c : cases) {
        const YahooRead read = readYahooData(std::string(Heading) + c.bytes, "test.csv");
        EXPECT_FALSE(read) << c.bytes;
        EXPECT_EQ(read.error(), c.error) << c.bytes;
    }
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string(Heading) + "2020-04-09,1,2,3,5,9\n")
        utf16 += {c, '\0'};
    const YahooRead read = readYahooData(utf16, "test.csv");
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error(), "The file \"test.csv\" holds NUL bytes, as a UTF-16 file does: it must "
                            "be a text file of 8-bit characters.");
}

TEST(YahooFile, SkipsEmptyLinesAndReadsAHeadingAloneAsNoDays) {
    EXPECT_EQ(pricesOf(readOk(std::string(Heading) +
                              "\n8-Mar-05,1,2,3,2,9\n\n\r\n7-Mar-05,1,2,3,1,9\n\n")),
              (std::vector<float>{1, 2}));
    EXPECT_TRUE(readOk(Heading).yahooSeries.empty());
    EXPECT_TRUE(readOk("Date,Open,High,Low,Close").yahooSeries.empty());
}

TEST(YahooFile, StopsAtADateThatCannotBeReadNamingTheFileAndTheLine) {
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "The file \"test.csv\" is empty."},
        {std::string(Heading) + "x-Mar-05,1,2,3,4,5\n",
         "\"test.csv\", line 2: the day \"x\" is not a number."},
        {std::string(Heading) + "7-Mar-05,1,2,3,4\r\n\r\n7-Mar-y5,1,2,3,4\r\n",
         "\"test.csv\", line 4: the year \"y5\" is not a number."},
        {std::string(Heading) + "7-Ma", "\"test.csv\", line 2: the year \"\" is not a number."},
        {std::string(Heading) + "2005-03-07,1,2,3,4\n2005-03-0x,1,2,3,4\n",
         "\"test.csv\", line 3: the day \"0x\" is not a number."},
        {std::string(Heading) + "2005-03-07,1,2,3,4\n8-Mar-05,1,2,3,4\n",
         "\"test.csv\", line 3: the year \"8-Ma\" is not a number."},
    };
    for (const auto& c : cases) {
        const YahooRead read = readYahooData(c.bytes, "test.csv");
        EXPECT_FALSE(read) << c.bytes;
        EXPECT_EQ(read.error(), c.error) << c.bytes;
    }
}

TEST(YahooFile, LoadsAFileAndRefusesOneThatCannotBeOpened) {
    const testing::TempFolder folder;
    {
        std::ofstream out(folder / "prices.csv", std::ios::binary);
        out << Heading << "7-Mar-05,1,2,3,121.25,9\n";
    }
    const YahooRead read = loadYahooData(folder / "prices.csv");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->fileName, "prices.csv");
    EXPECT_EQ(pricesOf(*read), std::vector<float>{121.25f});

    const auto missing = folder / "missing.csv";
    EXPECT_EQ(loadYahooData(missing).error(), "Cannot open the file \"" + missing.string() + "\".");
    EXPECT_EQ(loadYahooData(folder.path()).error(),
              "Cannot open the file \"" + folder.path().string() + "\".");
    // A FIFO is refused unread: reading it would wait for a writer for ever.
    const auto fifo = folder / "fifo.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(loadYahooData(fifo).error(), "Cannot open the file \"" + fifo.string() + "\".");
}

TEST(YahooFile, ReadsTheRealDownloads) {
    const struct {
        const char* file;
        std::size_t days;
        const char* firstDate;
        float firstPrice;
        const char* lastDate;
        float lastPrice;
    } cases[] = {
        {"msft-legacy-dmonyy-2003.csv", 65, "19/6/03", 26.07f, "19/9/03", 29.96f},
        {"orcl-legacy-iso-2000.csv", 252, "3/1/00", 118.125f, "29/12/00", 29.0625f},
        {"yhoo-current-1996-2014.csv", 4713, "12/4/96", 1.375f, "31/12/14", 50.509998f},
        {"nvda-current-1999-2014.csv", 4012, "22/1/99", 1.640625f, "31/12/14", 20.049999f},
        // Pence, and no line feed after the last day.
        {"lloy-l-current-2019-2020.csv", 255, "26/11/19", 61.220001f, "26/11/20", 36.455002f},
    };
    for (const auto& c : cases) {
        const YahooRead read = loadYahooData(std::filesystem::path(SV_YAHOO_DATA) / c.file);
        ASSERT_TRUE(read) << read.error();
        const YahooData& data = *read;
        ASSERT_EQ(data.yahooSeries.size(), c.days) << c.file;
        ASSERT_EQ(data.yahooDates.size(), c.days) << c.file;
        const int last = static_cast<int>(c.days) - 1;
        EXPECT_EQ(yahooDateText(data, 0), c.firstDate) << c.file;
        EXPECT_EQ(data.yahooSeries.front().price, c.firstPrice) << c.file;
        EXPECT_EQ(yahooDateText(data, last), c.lastDate) << c.file;
        EXPECT_EQ(data.yahooSeries.back().price, c.lastPrice) << c.file;
    }
}

} // namespace
} // namespace sv
