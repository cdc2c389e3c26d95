#pragma once

#include "intake/quotes_csv.h"

#include <gtest/gtest.h>

#include <string>

namespace sv::server::testing {

// Expects a quotes file to be refused at `line`, for a reason that holds `reason`.
inline void expectQuotesRefused(const char* text, int line, const char* reason) {
    const Result<std::vector<QuoteLine>> parsed = parseQuotesCsv(text, "p.csv");
    EXPECT_FALSE(parsed) << text;
    const std::string& why = parsed.error();
    EXPECT_TRUE(why.starts_with("p.csv:" + std::to_string(line) + ": ") &&
                why.find(reason) != std::string::npos)
        << text << ": " << why;
}

} // namespace sv::server::testing
