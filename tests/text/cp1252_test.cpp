/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. One table holds
 * pairs that must convert each way without loss, and a loop extends that to the whole byte range.
 * A second table covers UTF-8 input that the code page cannot hold or that is malformed, where a
 * replacement character must appear. Both tables feed parameterised tests, and their name fields
 * become the test names.
 */
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace sv {
namespace {

// Names each parameterised case after its row.
constexpr auto caseName = [](const auto& row) { return std::string(row.param.name); };

struct ByteCase {
    const char* name;
    std::string bytes; // Windows-1252
    std::string utf8;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw struct.
void PrintTo(const ByteCase& c, std::ostream* os) {
    *os << c.name;
}

class Cp1252Table : public testing::TestWithParam<ByteCase> {};

TEST_P(Cp1252Table, ConvertsBothWays) {
    const ByteCase& c = GetParam();
    EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8);
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
}

// The NUL row builds its strings by length, because a plain literal would end at the NUL and be
// empty. The five bytes in the Undefined row map to the control characters of the same value, so
// 0x81 becomes U+0081, encoded as C2 81, and converts back.
const ByteCase byteCases[] = {
    {"Empty", "", ""},
    {"Ascii", "ACME PLC", "ACME PLC"},
    {"Nul", std::string(1, '\0'), std::string(1, '\0')},
    {"Delete", "\x7F", "\x7F"},
    {"Quarters", "12\xBC 3\xBD 4\xBE", "12¼ 3½ 4¾"},
    {"Pound", "\xA3", "£"},
    {"Euro", "\x80", "€"},
    {"DefinedHighRow",
     "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
     "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F",
     "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"},
    {"Undefined", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
    {"NoBreakSpace", "\xA0", "\xC2\xA0"},
    {"LastByte", "\xFF", "ÿ"}};

INSTANTIATE_TEST_SUITE_P(Bytes, Cp1252Table, testing::ValuesIn(byteCases), caseName);

// The set counts distinct results: if two bytes decoded to the same text, its size would fall
// below 256.
TEST(Cp1252, EveryByteSurvivesARoundTripAndDecodesDistinctly) {
    std::set<std::string> decoded;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = cp1252ToUtf8(byte);
        EXPECT_EQ(utf8ToCp1252(utf8, '#'), byte) << "byte " << b;
        decoded.insert(utf8);
    }
    EXPECT_EQ(decoded.size(), 256u);
}

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string bytes;
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8ToCp1252 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp1252, ReplacesWhatTheCodePageLacks) {
    EXPECT_EQ(utf8ToCp1252(GetParam().utf8, '_'), GetParam().bytes);
}

// A sequence cut short costs one replacement for the bytes that fitted: E2 82 at the end gives
// one. Bytes that can never form a character are replaced singly, so the overlong E0 80 80 gives
// three. Decoding resumes at the byte that broke the sequence: in E2 C2 A3, E2 is replaced and C2
// A3 still becomes the pound byte A3.
const Utf8Case replacementCases[] = {
    // U+0080 is a C1 control, not the euro sign that byte 0x80 stands for.
    {"C1ControlWithAByteOfItsOwnValue", "\xC2\x80", "_"},
    {"JustAboveLatin1", "AĀB", "A_B"},
    {"ThreeByteCharacter", "x中y", "x_y"},
    {"FourByteCharacter", "😀!", "_!"},
    {"StrayContinuationByte", "a\x80z", "a_z"},
    {"TruncatedAtEnd", "ab\xE2\x82", "ab_"},
    {"TruncatedBeforeAscii", "\xE2\x82-", "_-"},
    {"TruncatedBeforeNewLead", "\xE2\xC2\xA3", "_\xA3"},
    {"OverlongTwoBytes", "\xC0\x80", "__"},
    {"OverlongThreeBytes", "\xE0\x80\x80", "___"},
    {"Surrogate", "\xED\xA0\x80", "___"},
    {"BeyondUnicode", "\xF4\x90\x80\x80", "____"},
    {"InvalidLeads", "\xF5\xFF", "__"}};

INSTANTIATE_TEST_SUITE_P(Replacements, Utf8ToCp1252, testing::ValuesIn(replacementCases), caseName);

TEST(Utf8ToCp1252, ReplacesWithQuestionMarkByDefault) {
    EXPECT_EQ(utf8ToCp1252("中"), "?");
}

} // namespace
} // namespace sv
