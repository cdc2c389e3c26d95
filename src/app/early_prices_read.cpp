/*
 * Reads the prices file through std::async and hands the result over once; the future's validity,
 * from start() until take(), is the only state.
 */
#include "early_prices_read.h"

#include "store/prices_file.h"

#include <utility>

namespace sv {

void EarlyPricesRead::start(std::filesystem::path folder) {
    if (read_.valid()) return;
    folder_ = std::move(folder);
    read_ =
        std::async(std::launch::async, [folder = folder_] { return getPricesFile(folder, true); });
}

EarlyPricesRead::~EarlyPricesRead() {
    if (read_.valid()) read_.wait();
}

std::optional<Result<PriceStore>> EarlyPricesRead::take(const std::filesystem::path& folder) {
    // Paths are compared as written, so another spelling of the same folder counts as a different
    // one.
    if (!read_.valid() || folder != folder_) return std::nullopt;
    return read_.get();
}

} // namespace sv
