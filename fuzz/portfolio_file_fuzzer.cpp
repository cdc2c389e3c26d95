// Reads any bytes as a portfolio file of any layout against a small store, and writes what
// loads whole back in the current layout.
#include "fuzz_store.h"
#include "portfolio/portfolio_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const sv::PriceStore store = sv::fuzzing::fuzzStore();
    const std::vector<unsigned char> bytes(data, data + size);
    const sv::PortfolioLoad load = sv::parsePortfolio(bytes, store);
    if (!load.damaged) (void)sv::serialisePortfolio(load.grid);
    return 0;
}
