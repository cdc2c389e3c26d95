#pragma once

#include "answer_builder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace sv::server {

// Answers by request date, shared by the server's worker threads. A day's answer never
// changes until a new day is added, which another process (ingest) does: every look-up asks
// SQLite whether the database changed since the answers were made and drops them if so.
// Day answers are kept least recently used first, within a byte budget. An answer is made
// outside the cache's lock, so that cached answers go out while a long one is made; threads
// asking for the same date meanwhile wait for that one making.
class AnswerCache {
  public:
    static constexpr std::size_t DefaultBudget = 64u << 20;

    // Makes the answer to a date from the market's days; buildAnswer unless a test says.
    using Builder =
        std::function<Result<ServerAnswer>(const std::vector<MarketDay>& days, PackedDate)>;

    explicit AnswerCache(MarketDb& db, std::size_t byteBudget = DefaultBudget,
                         Builder builder = {});

    // Returns the answer for a client whose latest day is `date`, or why the market cannot
    // make it. A failure is not kept: the next request tries again.
    Result<std::shared_ptr<const ServerAnswer>> answer(PackedDate date);

    // Bytes of the day answers held now.
    std::size_t heldBytes() const;

  private:
    using Answer = std::shared_ptr<const ServerAnswer>;
    using Entry = std::pair<PackedDate, Answer>;
    // An answer being made, and the generation of the days it is made from.
    struct Making {
        std::shared_future<Result<Answer>> answer;
        std::uint64_t generation = 0;
    };

    void refreshIfChanged();
    Result<Answer> make(std::unique_lock<std::mutex>& lock, PackedDate date);
    void keep(PackedDate date, Answer answer);

    MarketDb& db_;
    const std::size_t budget_;
    Builder builder_;
    mutable std::mutex mutex_;
    Statement dataVersionQuery_;
    std::int64_t dataVersion_ = -1;
    std::uint64_t generation_ = 0; // counts the refreshes
    std::shared_ptr<const std::vector<MarketDay>> days_;
    std::list<Entry> recent_; // most recently used first
    std::unordered_map<PackedDate, std::list<Entry>::iterator> index_;
    std::unordered_map<PackedDate, Making> making_;
    std::size_t bytes_ = 0;
};

} // namespace sv::server
