// Reads any bytes as a price file downloaded from the Yahoo website, with either decimal
// separator, as a backtest does.
#include "backtest/yahoo/yahoo_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char separator : {'.', ','}) {
        const sv::YahooRead read = sv::readYahooData(bytes, "fuzz.csv", separator);
        if (read && read->yahooSeries.size() != read->yahooDates.size()) std::abort();
    }
    return 0;
}
