// Reads any bytes as an ingest file of closing prices; every name it accepts must be a whole
// name slot without the bytes that names may not hold, and every line a line of the file.
#include "intake/quotes_csv.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = sv::server::parseQuotesCsv(text, "q.csv");
    if (!parsed) {
        if (!parsed.error().starts_with("q.csv:")) std::abort(); // a refusal names its line
        return 0;
    }
    for (const sv::server::QuoteLine& quote : *parsed) {
        if (quote.name.size() != static_cast<std::size_t>(sv::NameWidth)) std::abort();
        if (quote.name.find_first_of("\",\r\n") != std::string::npos) std::abort();
        if (quote.line < 1 || static_cast<std::size_t>(quote.line) > size) std::abort();
    }
    return 0;
}
