#include "update/price_answer.h"

#include "store/packed.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

namespace sv {
namespace {

using namespace std::string_literals;

Bytes randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(gen());
    return bytes;
}

TEST(PriceAnswer, OneDayAnswerLaysOutHeaderBlockAndFiller) {
    const Bytes block = randomBytes(517, 1);
    const std::string body = encodePriceAnswer({{packDate(17, 7, 6), block}});
    ASSERT_EQ(body.size(), 529u) << "1 + 8 + 517 + 3 filler bytes for 515";
    EXPECT_EQ(body[0], '\x01');
    EXPECT_EQ(body.substr(1, 6), "060717");
    EXPECT_EQ(body.substr(7, 2), "\x02\x05"s);
    EXPECT_EQ(body.substr(9, 517), std::string(block.begin(), block.end()));

    const Result<PriceAnswer> decoded = decodePriceAnswer(body);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->newDayCount, 1);
    ASSERT_EQ(decoded->days.size(), 1u);
    EXPECT_EQ(decoded->days[0].date, packDate(17, 7, 6));
    EXPECT_EQ(decoded->days[0].block, block);
}

TEST(PriceAnswer, DecodesHandWrittenAnswerForFourteenthOfJuly2006) {
    // n = 1, "060714", Lk = 11 (big-endian), 11 block bytes, 1 filler byte for "9".
    const std::string body = "\x01"
                             "060714"
                             "\x00\x0B"
                             "ABCDEFGHIJK"
                             "!"s;
    const Result<PriceAnswer> decoded = decodePriceAnswer(body);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->days.at(0).date, 3310);
    EXPECT_EQ(decoded->days[0].block, Bytes(body.begin() + 9, body.begin() + 20));

    EXPECT_FALSE(decodePriceAnswer(body.substr(0, body.size() - 1))) << "no filler";
}

TEST(PriceAnswer, BytesAfterTheLastFillerAreIgnored) {
    const Bytes block = randomBytes(40, 2);
    const std::string body = encodePriceAnswer({{packDate(17, 7, 6), block}});
    for (const std::string& extra : {"\n"s, "\r\n"s, "!"s, std::string(1000, '\0')}) {
        const Result<PriceAnswer> decoded = decodePriceAnswer(body + extra);
        ASSERT_TRUE(decoded) << extra.size() << " bytes: " << decoded.error();
        ASSERT_EQ(decoded->days.size(), 1u);
        EXPECT_EQ(decoded->days[0].block, block) << extra.size() << " bytes";
    }
}

TEST(PriceAnswer, BodyAboveTheCapIsRefusedUnread) {
    ASSERT_EQ(MaxAnswerBytes, 64u * 1024 * 1024);
    std::string body = encodePriceAnswer({{packDate(17, 7, 6), randomBytes(40, 2)}});
    body.resize(MaxAnswerBytes, '\n');
    EXPECT_TRUE(decodePriceAnswer(body)) << "exactly at the cap";
    body += '\n';
    const Result<PriceAnswer> decoded = decodePriceAnswer(body);
    EXPECT_FALSE(decoded);
    EXPECT_EQ(decoded.error(), "The price server's answer is larger than 64 MB.");
    EXPECT_EQ(decoded.error(), oversizedAnswerError());
    body[0] = '\0';
    EXPECT_FALSE(decodePriceAnswer(body)) << "even a status answer";
}

TEST(PriceAnswer, FillerIsTheDigitCountOfTheStreamLength) {
    const struct {
        int blockLength;
        int filler;
    } cases[] = {{2, 1},   {3, 1},    {11, 1},   {12, 2},   {101, 2},
                 {102, 3}, {1001, 3}, {1002, 4}, {65535, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(fillerLength(c.blockLength), c.filler) << c.blockLength;
}

TEST(PriceAnswer, SeveralDaysRoundTrip) {
    // Incompressible contents of these sizes give blocks with 2-, 3- and 4-digit streams.
    std::vector<Bytes> contents;
    std::vector<AnswerDay> days;
    PackedDate date = packDate(20, 2, 8);
    for (std::size_t size : {0u, 40u, 300u, 4000u, 9u}) {
        contents.push_back(randomBytes(size, static_cast<unsigned>(size)));
        days.push_back({date, compressDayBlock(contents.back())});
        date = static_cast<PackedDate>(date + 1);
    }
    const Result<PriceAnswer> decoded = decodePriceAnswer(encodePriceAnswer(days));
    ASSERT_TRUE(decoded) << decoded.error();
    ASSERT_EQ(decoded->days.size(), days.size());
    for (std::size_t k = 0; k < days.size(); ++k) {
        EXPECT_EQ(decoded->days[k].date, days[k].date);
        const Result<Bytes> inflated = inflateDayBlock(decoded->days[k].block);
        ASSERT_TRUE(inflated) << inflated.error();
        EXPECT_EQ(*inflated, contents[k]);
    }
}

TEST(PriceAnswer, StatusBytesGiveAnAnswerWithoutDays) {
    for (int status : {0, 253, 254, 255}) {
        const Result<PriceAnswer> decoded = decodePriceAnswer(encodeStatusAnswer(status));
        ASSERT_TRUE(decoded) << status;
        EXPECT_EQ(decoded->newDayCount, status);
        EXPECT_TRUE(decoded->days.empty());
    }
}

TEST(PriceAnswer, EncodersRejectWhatTheFormatCannotHold) {
    const Bytes block(10, 0);
    EXPECT_THROW(encodePriceAnswer({}), std::invalid_argument);
    EXPECT_THROW(encodePriceAnswer(std::vector<AnswerDay>(253, {packDate(1, 1, 6), block})),
                 std::invalid_argument);
    EXPECT_THROW(encodePriceAnswer({{packDate(1, 1, 100), block}}), std::invalid_argument);
    EXPECT_THROW(encodePriceAnswer({{packDate(1, 1, 6), Bytes(1)}}), std::length_error);
    EXPECT_THROW(encodePriceAnswer({{packDate(1, 1, 6), Bytes(65536)}}), std::length_error);
    EXPECT_THROW(encodeStatusAnswer(5), std::invalid_argument);
}

TEST(DayBlock, HintIsContentSizeAndNotTrustedWhenInflating) {
    const Bytes content = randomBytes(5000, 7);
    Bytes block = compressDayBlock(content);
    EXPECT_EQ(block[0] | block[1] << 8, 5000);
    for (int hint : {0, 1, 65535}) {
        block[0] = static_cast<unsigned char>(hint & 0xFF);
        block[1] = static_cast<unsigned char>(hint >> 8);
        const Result<Bytes> inflated = inflateDayBlock(block);
        ASSERT_TRUE(inflated) << inflated.error();
        EXPECT_EQ(*inflated, content) << "hint " << hint;
    }
    EXPECT_EQ(compressDayBlock(Bytes(70000, 1))[0], 0) << "no hint above 65535 bytes";
}

TEST(DayBlock, BrokenStreamsAreRejected) {
    const Bytes good = compressDayBlock(randomBytes(300, 3));
    const auto changed = [&](auto change) {
        Bytes block = good;
        change(block);
        return block;
    };
    const struct {
        const char* name;
        Bytes block;
        const char* error;
    } cases[] = {
        {"one byte", Bytes{5}, "too short"},
        {"hint only", Bytes{0, 0}, "end early"},
        {"stream cut in the middle", Bytes(good.begin(), good.begin() + 100), "end early"},
        {"checksum missing", Bytes(good.begin(), good.end() - 4), "end early"},
        {"bad zlib header", changed([](Bytes& b) { b[2] ^= 0xFF; }), "corrupt"},
        {"bad checksum", changed([last = good.size() - 1](Bytes& b) { b[last] ^= 1; }), "corrupt"},
    };
    for (const auto& c : cases) {
        const Result<Bytes> inflated = inflateDayBlock(c.block);
        EXPECT_FALSE(inflated) << c.name;
        EXPECT_NE(inflated.error().find(c.error), std::string::npos)
            << c.name << ": " << inflated.error();
    }
}

TEST(DayBlock, BytesAfterTheStreamAreIgnored) {
    const Bytes content = randomBytes(300, 3);
    const Bytes good = compressDayBlock(content);
    const struct {
        const char* name;
        Bytes after;
    } cases[] = {
        {"a zero byte", Bytes{0}},
        {"a newline", Bytes{'\n'}},
        {"a second stream", compressDayBlock(randomBytes(20, 4))},
        {"a hundred bytes", randomBytes(100, 5)},
    };
    for (const auto& c : cases) {
        Bytes block = good;
        block.insert(block.end(), c.after.begin(), c.after.end());
        const Result<Bytes> inflated = inflateDayBlock(block);
        ASSERT_TRUE(inflated) << c.name << ": " << inflated.error();
        EXPECT_EQ(*inflated, content) << c.name;
    }
}

// Returns a block of `size` zero bytes; run-length coding keeps building it quick.
Bytes zerosBlock(std::size_t size) {
    Bytes zeros(size, 0);
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 1, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
    Bytes block(2 + deflateBound(&zs, static_cast<uLong>(size)), 0);
    zs.next_in = zeros.data();
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = block.data() + 2;
    zs.avail_out = static_cast<uInt>(block.size() - 2);
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    block.resize(2 + zs.total_out);
    deflateEnd(&zs);
    return block;
}

TEST(DayBlock, OutputIsCappedAgainstZipBombs) {
    const Result<Bytes> bomb = inflateDayBlock(zerosBlock((16u << 20) + 1));
    EXPECT_FALSE(bomb);
    EXPECT_NE(bomb.error().find("16 MiB"), std::string::npos) << bomb.error();
}

} // namespace
} // namespace sv
