// Decodes any bytes as the price server's answer and merges it into a small store, as an
// update does: a refused answer must leave the store as it was, and a merged one must leave
// a store that the prices file can hold and read back.
#include "fuzz_store.h"
#include "store/prices_file.h"
#include "update/day_merge.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool sameStore(const sv::PriceStore& a, const sv::PriceStore& b) {
    return a.shareNames == b.shareNames && a.delistedCount == b.delistedCount &&
           a.marketDates == b.marketDates && a.priceRows == b.priceRows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const sv::PriceStore original = sv::fuzzing::fuzzStore();
    const sv::Result<sv::PriceAnswer> decoded =
        sv::decodePriceAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!decoded || decoded->days.empty()) return 0;

    sv::PriceStore store = original;
    const sv::Result<sv::MergedAnswer> merged = sv::applyPriceAnswer(store, *decoded);
    if (!merged) {
        if (!sameStore(store, original)) std::abort();
        return 0;
    }
    if (!sv::pricesFileFits(store)) std::abort();
    const std::optional<sv::PriceStore> reread = sv::parsePrices(sv::serialisePrices(store));
    if (!reread || !sameStore(*reread, store)) std::abort();
    return 0;
}
