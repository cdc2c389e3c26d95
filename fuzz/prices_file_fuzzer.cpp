// Reads any bytes as a prices file; whatever loads must write back to the same bytes.
#include "store/prices_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    const std::optional<sv::PriceStore> store = sv::parsePrices(bytes);
    if (store && sv::serialisePrices(*store) != bytes) std::abort();
    return 0;
}
