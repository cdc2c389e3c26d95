#pragma once

#include "result/result.h"
#include "store/price_store.h"

#include <filesystem>
#include <future>
#include <optional>

namespace sv {

// The current prices file of the folder the program is about to open, read on a thread of
// its own from the first moments of main, while Qt connects to the display and the window is
// built. The read is about a tenth of the start-up, most of it the kernel handing over fresh
// pages, and nothing else needs the second core then.
class EarlyPricesRead final {
  public:
    // Reads nothing until started.
    EarlyPricesRead() = default;
    // Waits for a read still running.
    ~EarlyPricesRead();
    EarlyPricesRead(const EarlyPricesRead&) = delete;
    EarlyPricesRead& operator=(const EarlyPricesRead&) = delete;

    // Starts reading the folder's current prices file (once).
    void start(std::filesystem::path folder);
    // The read, once, when it was of this folder; nothing otherwise (another folder, or
    // taken already), and the caller reads for itself.
    std::optional<Result<PriceStore>> take(const std::filesystem::path& folder);

  private:
    std::filesystem::path folder_;
    std::future<Result<PriceStore>> read_;
};

} // namespace sv
