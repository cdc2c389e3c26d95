/*
 * Checks the framing of a request head one line at a time and words the reason when it refuses
 * one. line() strips the CRLF and hands header lines to headerLine(), which returns at the first
 * fault it meets. A line count and two flags persist between lines, so start() must run before
 * each further request.
 */
#include "request_head_check.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace sv::server {

namespace {

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Why a Content-Length value is refused: anything but a count of 0 that fits 64 bits.
std::string contentLengthFault(std::string_view value) {
    std::uint64_t length = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
    // from_chars takes no sign or leading space and stops at the first non-digit: "+0" and "0, 0"
    // fail here, while "00" passes as 0.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return "malformed Content-Length";
    return length == 0 ? "" : "request with a body";
}

} // namespace

std::string_view trimmedValue(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

void RequestHeadCheck::start() {
    lines_ = 0;
    contentLength_ = false;
    ended_ = false;
}

std::string RequestHeadCheck::line(std::string_view line) {
    const bool requestLine = lines_++ == 0;
    // The last byte is taken to be the LF; the size test keeps a lone "\n" from being indexed
    // before its start.
    if (line.size() < 2 || line[line.size() - 2] != '\r') return "bare LF in the request head";
    const std::string_view text = line.substr(0, line.size() - 2);
    if (text.find('\r') != std::string_view::npos) return "bare CR in the request head";
    // Returning before the empty-line test means an empty first line does not end the head.
    if (requestLine) return {};
    if (text.empty()) {
        ended_ = true;
        return {};
    }
    return headerLine(text);
}

std::string RequestHeadCheck::headerLine(std::string_view text) {
    // front() needs a non-empty text, which line() ensures.
    if (text.front() == ' ' || text.front() == '\t') return "folded header line";
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return "header line without a colon";
    const std::string_view name = text.substr(0, colon);
    // A space is no token character, so "Content-Length : 0" is refused here.
    if (name.empty() || !std::all_of(name.begin(), name.end(), isTokenChar))
        return "malformed header name";
    if (sameName(name, "Transfer-Encoding")) return "request with a body";
    if (!sameName(name, "Content-Length")) return {};
    if (contentLength_) return "duplicate Content-Length";
    contentLength_ = true;
    return contentLengthFault(trimmedValue(text.substr(colon + 1)));
}

} // namespace sv::server
