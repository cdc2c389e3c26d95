#pragma once

#include "price_answer.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace sv {

// Inflates the day blocks of an answer for a reader that takes them in order. Inflating is
// most of a merge's time, so where the machine has a second core a helper thread inflates
// the days ahead of the reader; the reader inflates a day itself when the helper has not
// started it, and while the helper is on the day it needs it inflates the days after, so a
// helper the system leaves waiting delays it by one day at most. The threads hold at most about 32
// MiB unpacked and not yet taken, so that an answer of blocks that unpack to 16 MiB each never has
// many of them unpacked at once.
class InflateAhead {
  public:
    explicit InflateAhead(const PriceAnswer& answer);
    ~InflateAhead(); // stops and joins the helper

    InflateAhead(const InflateAhead&) = delete;
    InflateAhead& operator=(const InflateAhead&) = delete;

    // Returns day k's block inflated; days are taken in ascending order, each once.
    Result<Bytes> take(std::size_t k);

  private:
    void inflateAhead();
    // Inflates the first day neither thread has started into ready_, with the lock released
    // meanwhile; false when every day is started.
    bool inflateNext(std::unique_lock<std::mutex>& lock);

    const PriceAnswer& answer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // A day inflated ahead, or what inflating it threw (rethrown to the reader as it would
    // have been thrown to it).
    struct Ready {
        Result<Bytes> block = Failure{};
        std::exception_ptr thrown;
    };
    std::vector<std::optional<Ready>> ready_; // inflated ahead of the reader, until taken
    std::size_t nextDay_ = 0;                 // the first day neither thread has started
    std::size_t heldBytes_ = 0;               // unpacked bytes in ready_
    bool stopping_ = false;
    std::jthread helper_;
};

} // namespace sv
