/*
 * Turns a client's date into a response body with its entity tag. The query text becomes a packed
 * date, which is looked up by binary search among the market's days; the result is either the
 * encoded blocks of the days that follow or a bare status. Both kinds of body are tagged from
 * their bytes, so equal bodies get equal tags.
 */
#include "answer_builder.h"

#include "update/price_answer.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace sv::server {

namespace {

bool isCalendarDate(PackedDate date) {
    return isValidDate(unpackMarketDate(date));
}

ServerAnswer statusAnswer(int status) {
    std::string body = encodeStatusAnswer(status);
    std::string etag = entityTag(body);
    return {std::move(body), std::move(etag), 0};
}

} // namespace

std::optional<PackedDate> parseDateQuery(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<PackedDate>(value);
}

Result<ServerAnswer> buildAnswer(MarketDb& db, const std::vector<MarketDay>& days,
                                 PackedDate date) {
    const auto found =
        std::lower_bound(days.begin(), days.end(), date,
                         [](const MarketDay& day, PackedDate d) { return day.date < d; });
    // No market day is on or after the date; a market without days answers UnknownDateStatus even
    // to a real date.
    if (found == days.end())
        return statusAnswer(!days.empty() && isCalendarDate(date) ? 0 : UnknownDateStatus);
    if (found->date != date) return statusAnswer(UnknownDateStatus);
    if (found + 1 == days.end()) return statusAnswer(0);

    // With found index 10, last index 12 and a maximum of 5, this asks for 11 to 12, so two blocks
    // must come back.
    const int first = found->index + 1;
    const int last = std::min(days.back().index, found->index + MaxAnswerDays);
    std::vector<AnswerDay> answerDays;
    for (auto& [day, block] : db.blocks(first, last))
        answerDays.push_back({day.date, std::move(block)});
    if (answerDays.size() != static_cast<std::size_t>(last - first + 1))
        return Failure{"The market lacks the blocks of days " + std::to_string(first) + " to " +
                       std::to_string(last)};

    std::string body = encodePriceAnswer(answerDays);
    std::string etag = entityTag(body);
    return ServerAnswer{std::move(body), std::move(etag), static_cast<int>(answerDays.size())};
}

std::string entityTag(std::string_view body) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : body) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    char text[48];
    std::snprintf(text, sizeof text, "\"%zx-%016llx\"", body.size(),
                  static_cast<unsigned long long>(hash));
    return text;
}

} // namespace sv::server
