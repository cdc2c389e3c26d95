/*
 * Starts a real stockvane-priceserver on a demo market and checks, over HTTP, its status codes,
 * bodies, tags, keep-alive headers, log lines and the way it stops. The market is made once for
 * the suite and copied before each test, because one of them ingests a new day. One answer is also
 * decoded and merged into an older store, which must then equal the latest one. The last test
 * starts from a market of its own and checks the status and message of single commands that must
 * be refused.
 */
#include "market/market_export.h"
#include "market_fixture.h"
#include "raw_client.h"
#include "support/server_process.h"
#include "support/temp_folder.h"
#include "update/day_merge.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

namespace sv::server {
namespace {

using testing::ServerProcess;

// A small demo market served by a real stockvane-priceserver on 127.0.0.1.
class PriceServerHttp : public ::testing::Test {
  protected:
    // A pointer, so that the folder is made and removed with the suite and not at the program's
    // start and end. Tests share it, and with it the file names inside.
    static inline sv::testing::TempFolder* folder = nullptr;

    static void SetUpTestSuite() {
        folder = new sv::testing::TempFolder;
        testing::writeDemoMarket(*folder / "market.db");
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    // The copy overwrites the serving.db of the test before, after TearDown() has destroyed that
    // test's server and before the new one opens the file.
    void SetUp() override {
        // Each test gets its own copy, so an ingest stays within its test.
        std::filesystem::copy_file(*folder / "market.db", db(),
                                   std::filesystem::copy_options::overwrite_existing);
        server.emplace(db(), *folder / "server.log");
        ASSERT_GT(server->port(), 0) << "the server did not announce its port";
        client.emplace("127.0.0.1", server->port());
        MarketDb market = MarketDb::open(db(), false).value();
        days = market.days();
    }
    void TearDown() override {
        client.reset();
        server.reset();
    }

    std::filesystem::path db() const { return *folder / "serving.db"; }
    // The date travels as its packed number in decimal, not as a calendar date.
    std::string query(PackedDate date) const { return "/getPrices.php?s=" + std::to_string(date); }

    std::optional<ServerProcess> server;
    std::optional<httplib::Client> client;
    std::vector<MarketDay> days;
};

TEST_F(PriceServerHttp, RefusesMalformedRequests) {
    // 65536 is one more than 16 bits can hold. In the last row 3310 is a well-formed value, so
    // those two requests fail for the parameter's name and for the path.
    const struct {
        const char* target;
        int status;
    } cases[] = {
        {"/getPrices.php?s=abc", 400},   {"/getPrices.php", 400},
        {"/getPrices.php?s=65536", 400}, {"/getPrices.php?s=-1", 400},
        {"/getPrices.php?t=3310", 400},  {"/prices?s=3310", 404},
    };
    for (const auto& c : cases) {
        const auto response = client->Get(c.target);
        ASSERT_TRUE(response) << c.target;
        EXPECT_EQ(response->status, c.status) << c.target;
    }
    const auto posted = client->Post("/getPrices.php?s=1", std::string(4096, 'x'), "text/plain");
    ASSERT_TRUE(posted);
    EXPECT_GE(posted->status, 400) << "no request carries a body";
}

TEST_F(PriceServerHttp, StatusBytesForUnknownAndLatestDates) {
    // Each of these is an HTTP success whose one-byte body carries the result: FE for a date the
    // market cannot continue from, 0 when there is nothing newer. A date after the latest day
    // counts as up to date, not as unknown.
    const struct {
        const char* what;
        PackedDate date;
        char status;
    } cases[] = {
        {"zero", 0, '\xFE'},
        {"a day before the market began", packMarketDate({2020, 1, 6}), '\xFE'},
        {"a Saturday between market days", packMarketDate({2026, 3, 7}), '\xFE'},
        {"the latest day", days.back().date, '\0'},
        {"after the latest day", packMarketDate({2026, 3, 16}), '\0'},
    };
    for (const auto& c : cases) {
        const auto response = client->Get(query(c.date));
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->status, 200) << c.what;
        // Built with a length because one of the bytes is zero, which a plain C string would drop.
        EXPECT_EQ(response->body, std::string(1, c.status)) << c.what;
        EXPECT_EQ(response->get_header_value("Content-Type"), "application/octet-stream") << c.what;
    }
}

TEST_F(PriceServerHttp, AnswerBringsAClientExportedDaysAgoUpToDate) {
    MarketDb market = MarketDb::open(db(), false).value();
    // days.size() - 1 is the latest day, so - 6 lies five market days before it, and the answer
    // must bring five.
    Result<PriceStore> client5 = replayToDate(market, days[days.size() - 6].date);
    ASSERT_TRUE(client5);
    // The last slot holds the newest day the store knows, which is what a client asks from.
    const auto response = client->Get(query(client5->marketDates[DayCount - 1]));
    ASSERT_TRUE(response);
    const Result<PriceAnswer> decoded = decodePriceAnswer(response->body);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->newDayCount, 5);
    // The merge changes client5 in place, so the comparison below is between the updated client
    // and a store replayed straight to the latest day.
    const Result<MergedAnswer> merged = applyPriceAnswer(*client5, *decoded);
    ASSERT_TRUE(merged) << merged.error();
    EXPECT_EQ(merged->outcome, MergeOutcome::Merged);
    const Result<PriceStore> latest = replayToDate(market, days.back().date);
    ASSERT_TRUE(latest);
    testing::expectSameStore(*client5, *latest);
}

TEST_F(PriceServerHttp, RepeatWithETagGets304) {
    // Two days behind the latest, so the answer holds prices and not just a status byte.
    const std::string target = query(days[days.size() - 3].date);
    const auto first = client->Get(target);
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    EXPECT_EQ(client->Get(target)->get_header_value("ETag"), tag)
        << "a cached answer keeps its tag";

    // A match counts anywhere in the list, with the weak prefix W/ and through *; a tag that
    // differs brings the whole body again.
    const struct {
        std::string ifNoneMatch;
        int status;
    } cases[] = {
        {tag, 304}, {"\"other\", " + tag, 304}, {"W/" + tag, 304}, {"*", 304}, {"\"other\"", 200},
    };
    for (const auto& c : cases) {
        const auto response = client->Get(target, {{"If-None-Match", c.ifNoneMatch}});
        ASSERT_TRUE(response) << c.ifNoneMatch;
        EXPECT_EQ(response->status, c.status) << c.ifNoneMatch;
        EXPECT_EQ(response->body, c.status == 304 ? "" : first->body) << c.ifNoneMatch;
        EXPECT_EQ(response->get_header_value("ETag"), tag) << c.ifNoneMatch;
    }
}

TEST_F(PriceServerHttp, IngestRefreshesTheCachedAnswers) {
    // Both questions are asked before the ingest, so the server has had the chance to keep answers
    // that the new day makes out of date.
    const std::string latest = query(days.back().date);
    const std::string earlier = query(days[days.size() - 2].date);
    const auto before = client->Get(latest);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->body, std::string(1, '\0'));
    const std::string earlierTag = client->Get(earlier)->get_header_value("ETag");

    std::string csv;
    {
        // The block closes this connection to the market before the ingest writes to it from
        // another process.
        MarketDb market = MarketDb::open(db(), false).value();
        const auto state = market.latestState().value();
        ASSERT_TRUE(state);
        // Delisted shares fill the first rows, so starting at delistedCount gives a price to each
        // share still listed and to no other.
        for (int row = state->second.delistedCount; row < state->second.shareCount(); ++row)
            csv += std::string(trimmedName(state->second.shareName(row))) + ",12.5\n";
    }
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // the ingest reads it.
    std::ofstream(*folder / "prices.csv") << csv;
    std::string output;
    ASSERT_EQ(testing::runPriceServer({"ingest", "--db", db().string(), "--date", "2026-03-16",
                                       (*folder / "prices.csv").string()},
                                      &output),
              0)
        << output;

    // The question is the same as before, but its day is now one behind: the old tag must not
    // match, and the answer goes from a status byte to one day of prices.
    const auto after = client->Get(latest, {{"If-None-Match", before->get_header_value("ETag")}});
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
    const Result<PriceAnswer> decoded = decodePriceAnswer(after->body);
    ASSERT_TRUE(decoded) << decoded.error();
    // Fatal, because the next line reads the first day.
    ASSERT_EQ(decoded->newDayCount, 1);
    EXPECT_EQ(decoded->days[0].date, packMarketDate({2026, 3, 16}));
    const auto earlierAfter = client->Get(earlier, {{"If-None-Match", earlierTag}});
    EXPECT_EQ(earlierAfter->status, 200) << "the earlier answer now brings one more day";
    EXPECT_EQ(server->stop(), 0) << "SIGTERM ends the server cleanly";
}

TEST_F(PriceServerHttp, KeepAliveTellsTheRequestsLeftAndTheLastAnswerCloses) {
    const std::string request =
        "GET " + query(days.back().date) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    testing::RawClient raw(server->port());
    std::string requests;
    // All the requests go out in one piece without waiting for answers, so the server must also
    // take them apart and answer them in order.
    for (int k = 0; k < 100; ++k)
        requests += request;
    raw.send(requests);
    const std::string received = raw.receive(std::chrono::seconds(5));
    EXPECT_TRUE(raw.closed()) << "the connection closes after its 100th answer";
    std::vector<std::string> answers;
    // Cuts the text at each status line, which works because these bodies are a single zero byte.
    // For the last answer next is npos, and substr() then stops at the end of the text.
    for (auto at = received.find("HTTP/1.1 "); at != std::string::npos;) {
        const auto next = received.find("HTTP/1.1 ", at + 1);
        answers.push_back(received.substr(at, next - at));
        at = next;
    }
    ASSERT_EQ(answers.size(), 100u);
    // The first answer (k = 0) leaves 99 requests and the 99th (k = 98) leaves 1. The last is not
    // in this loop, as it has no Keep-Alive header.
    for (std::size_t k = 0; k + 1 < answers.size(); ++k)
        EXPECT_NE(
            answers[k].find("\r\nKeep-Alive: timeout=5, max=" + std::to_string(99 - k) + "\r\n"),
            std::string::npos)
            << answers[k];
    EXPECT_NE(answers.back().find("\r\nConnection: close\r\n"), std::string::npos);
    EXPECT_EQ(answers.back().find("Keep-Alive"), std::string::npos) << answers.back();
}

TEST_F(PriceServerHttp, LogsTheClientATrustedProxyNames) {
    // A proxy appends the address it sees, so the last one comes from the nearest proxy and is the
    // one to log; those before it are only what the request claimed.
    const std::string target = query(days.back().date);
    const httplib::Headers forwarded{{"X-Forwarded-For", "203.0.113.9, 198.51.100.7"}};
    {
        // A second server on the same market, with its own log, so that the two ways of treating
        // the header can be compared.
        ServerProcess trusting(db(), *folder / "trusting.log", {"--trust-proxy"});
        httplib::Client viaProxy("127.0.0.1", trusting.port());
        EXPECT_EQ(viaProxy.Get(target, forwarded)->status, 200);
        EXPECT_EQ(trusting.stop(), 0);
    }
    // The fixture's server runs without --trust-proxy, so it must log the address of the
    // connection itself.
    EXPECT_EQ(client->Get(target, forwarded)->status, 200);
    EXPECT_EQ(server->stop(), 0);
    const auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    EXPECT_NE(read(*folder / "trusting.log").find(" 198.51.100.7 GET " + target + " 200 "),
              std::string::npos)
        << read(*folder / "trusting.log");
    const std::string untrusting = read(*folder / "server.log");
    EXPECT_NE(untrusting.find(" 127.0.0.1 GET " + target + " 200 "), std::string::npos)
        << "without --trust-proxy the header is not believed:\n"
        << untrusting;
}

TEST_F(PriceServerHttp, SighupStopsTheServerAsCleanlyAsSigterm) {
    testing::RawClient kept(server->port());
    kept.send("GET " + query(days.front().date) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // Reading the answer first makes sure that the connection is established and idle when the
    // signal comes, so the server has to close it to stop in time.
    EXPECT_NE(kept.receiveResponse(std::chrono::seconds(2)).find("200 OK"), std::string::npos);
    EXPECT_EQ(server->stop(SIGHUP), 0);
    std::ifstream in(*folder / "server.log");
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(log.rfind(" stopped\n"), std::string::npos) << log;
    // The end of a connection shows only when reading from it, so this comes before closed().
    kept.receive(std::chrono::seconds(1));
    EXPECT_TRUE(kept.closed());
}

TEST_F(PriceServerHttp, RefusesAPortInUse) {
    std::string output;
    // The fixture's server still holds this port, so the second one must end with an error of its
    // own instead of running on.
    EXPECT_EQ(
        testing::runPriceServer(
            {"serve", "--db", db().string(), "--port", std::to_string(server->port())}, &output),
        1);
    EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + std::to_string(server->port())),
              std::string::npos)
        << output;
}

TEST(PriceServerCommands, IngestRefusalsReportFileAndLine) {
    sv::testing::TempFolder folder;
    const std::string db = (folder / "market.db").string();
    // Well-formed prices, so the commands that use this file are refused for their dates; in
    // bad.csv the second line is the wrong one.
    std::ofstream(folder / "day1.csv") << "A,10\nB,20\n";
    std::ofstream(folder / "bad.csv") << "A,10\nB,20p\n";
    std::string output;
    ASSERT_EQ(
        testing::runPriceServer({"demo", "--db", db, "--shares", "10", "--end-date", "2026-03-13"}),
        0);

    // The cases with status 1 that concern ingest give the whole line, path and line number
    // included; the others give only the part that names the problem.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"ingest", "--db", db, "--date", "2026-03-16", (folder / "bad.csv").string()},
         1,
         "stockvane-priceserver: " + (folder / "bad.csv").string() +
             ":2: the price \"20p\" is not a number of pence\n"},
        {{"ingest", "--db", db, "--date", "2026-03-13", (folder / "day1.csv").string()},
         1,
         "stockvane-priceserver: the date 2026-03-13 is not after the last market day "
         "2026-03-13\n"},
        {{"ingest", "--db", db, "--date", "2026-03-16", (folder / "none.csv").string()},
         1,
         "stockvane-priceserver: cannot open " + (folder / "none.csv").string() + "\n"},
        {{"ingest", "--db", db, "--date", "2026-03-16"}, 2, "ingest takes one prices file"},
        {{"ingest", "--db", db, "--date", "16/03/2026", (folder / "day1.csv").string()},
         2,
         "--date must be a date"},
        {{"serve", "--db", db, "--port", "70000"},
         2,
         "--port must be a whole number from 0 to 65535"},
        {{"serve", "--db", (folder / "none.db").string(), "--port", "0"}, 1, "Cannot open"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::runPriceServer(c.args, &output), c.status) << c.message;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
    }
    // --back 0 is the latest market day. It is still the demo's end date, 13 March, so none of the
    // refused ingests changed the market.
    EXPECT_EQ(
        testing::runPriceServer(
            {"export", "--db", db, "--back", "0", "--out", (folder / "x.dat").string()}, &output),
        0);
    EXPECT_NE(output.find("as of 2026-03-13"), std::string::npos)
        << "the refusals added no day: " << output;
}

} // namespace
} // namespace sv::server
