/*
 * Exercises Result, which holds either a value or a failure with a message. Small functions here
 * return it the way callers would, and the tests then read the value, the message or the failure
 * itself. They cover telling the two halves apart, passing a failure on to another result, moving
 * a value out, and a failure type with an extra field.
 */
#include "result/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace sv {
namespace {

// Both returns convert by themselves: a Failure becomes the failed half, a plain int the value.
Result<int> parsedDigit(char c) {
    if (c < '0' || c > '9') return Failure{std::string("not a digit: ") + c};
    return c - '0';
}

// A string value and a string message share a type, so the two halves must stay apart.
TEST(ResultTest, StringValueIsNotTakenForAMessage) {
    const Result<std::string> value = std::string("kept");
    const Result<std::string> failed = Failure{"refused"};
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, "kept");
    // A success has an empty message, so comparing error() with "" checks for success and prints
    // the message when it fails.
    EXPECT_EQ(value.error(), "");
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), "refused");
}

TEST(ResultTest, FailureIsHandedOnWithItsMessage) {
    const auto doubled = [](char c) -> Result<int> {
        const Result<int> digit = parsedDigit(c);
        // Returns early with the failure taken from the first result, so 'x' keeps its message and
        // never reaches the doubling; '4' goes on to give 8.
        if (!digit) return digit.failure();
        return *digit * 2;
    };
    EXPECT_EQ(doubled('4').value(), 8);
    EXPECT_EQ(doubled('x').error(), "not a digit: x");
}

TEST(ResultTest, ValueOfAFailureIsACallerFault) {
    const Result<int> failed = parsedDigit('?');
    // Asking a failure for its value throws rather than returning a made-up number. The cast to
    // void marks the result as dropped on purpose.
    EXPECT_THROW((void)failed.value(), std::logic_error);
}

TEST(ResultTest, MoveOnlyValueMovesOut) {
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    // The move is needed because a unique_ptr cannot be copied: value() has to give the pointer up
    // from an expiring result.
    const std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 7);
}

TEST(ResultTest, VoidResultIsSuccessUnlessGivenAFailure) {
    const Result<void> done;
    const Result<void> failed = Failure{"cannot write"};
    EXPECT_TRUE(done);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error(), "cannot write");
    EXPECT_EQ(failed.failure().message, "cannot write");
}

// A failure that tells its caller more than the message keeps it, and hands on as the message.
struct MissingOrNot : Failure {
    bool missing = false;
};

Result<int, MissingOrNot> lookedUp(const std::string& key) {
    // The inner braces fill the Failure base with its message, the last item sets missing.
    if (key.empty()) return MissingOrNot{{"no key given"}, false};
    if (key != "one") return MissingOrNot{{key + " is not there"}, true};
    return 1;
}

TEST(ResultTest, DerivedFailureKeepsWhatItTellsAndHandsOnItsMessage) {
    const Result<int, MissingOrNot> absent = lookedUp("two");
    const Result<int, MissingOrNot> empty = lookedUp("");
    EXPECT_EQ(lookedUp("one").value(), 1);
    ASSERT_FALSE(absent);
    EXPECT_TRUE(absent.failure().missing);
    EXPECT_EQ(absent.error(), "two is not there");
    EXPECT_FALSE(empty.failure().missing);

    // Result<void> names no failure type of its own, so only the message crosses over; the missing
    // flag stays behind with absent.
    const auto handedOn = [&]() -> Result<void> { return absent.failure(); };
    EXPECT_EQ(handedOn().error(), "two is not there");

    const Result<void, MissingOrNot> failedVoid = MissingOrNot{{"gone"}, true};
    EXPECT_FALSE(failedVoid);
    EXPECT_TRUE(failedVoid.failure().missing);
    EXPECT_EQ(failedVoid.error(), "gone");
}

} // namespace
} // namespace sv
