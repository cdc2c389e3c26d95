#include "inflate_ahead.h"

namespace sv {

namespace {

// Answers this short are inflated by the reader alone: a thread costs more than it saves.
constexpr std::size_t FewestDaysForHelper = 8;

// The unpacked bytes the helper may hold before it waits for the reader.
constexpr std::size_t HeldBytesLimit = std::size_t{32} << 20;

std::size_t sizeOf(const Result<Bytes>& block) {
    return block ? block->size() : 0;
}

} // namespace

InflateAhead::InflateAhead(const PriceAnswer& answer)
    : answer_(answer), ready_(answer.days.size()) {
    if (answer.days.size() >= FewestDaysForHelper && std::thread::hardware_concurrency() > 1)
        helper_ = std::jthread([this] { inflateAhead(); });
}

InflateAhead::~InflateAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

bool InflateAhead::inflateNext(std::unique_lock<std::mutex>& lock) {
    if (nextDay_ >= answer_.days.size()) return false;
    const std::size_t k = nextDay_++;
    lock.unlock();
    Ready ready;
    try {
        ready.block = inflateDayBlock(answer_.days[k].block);
    } catch (...) {
        ready.thrown = std::current_exception();
    }
    lock.lock();
    heldBytes_ += sizeOf(ready.block);
    ready_[k] = std::move(ready);
    changed_.notify_all();
    return true;
}

void InflateAhead::inflateAhead() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || heldBytes_ < HeldBytesLimit; });
        if (stopping_ || !inflateNext(lock)) return;
    }
}

Result<Bytes> InflateAhead::take(std::size_t k) {
    std::unique_lock lock(mutex_);
    if (nextDay_ <= k) {
        nextDay_ = k + 1;
        lock.unlock();
        return inflateDayBlock(answer_.days[k].block);
    }
    // The helper is on day k: rather than wait, take on the days after it.
    while (!ready_[k] && heldBytes_ < HeldBytesLimit && inflateNext(lock)) {
    }
    changed_.wait(lock, [&] { return ready_[k].has_value(); });
    Ready ready = std::move(*ready_[k]);
    ready_[k].reset();
    heldBytes_ -= sizeOf(ready.block);
    lock.unlock();
    changed_.notify_all();
    if (ready.thrown) std::rethrow_exception(ready.thrown);
    return std::move(ready.block);
}

} // namespace sv
