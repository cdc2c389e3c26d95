#pragma once

#include "answer_builder.h"

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace sv::server {

// Answers by request date, shared by the server's worker threads. A day's answer never
// changes until a new day is added, which another process (ingest) does: every look-up asks
// SQLite whether the database changed since the answers were made and drops them if so.
// Day answers are kept least recently used first, within a byte budget.
class AnswerCache {
  public:
    static constexpr std::size_t DefaultBudget = 64u << 20;

    explicit AnswerCache(MarketDb& db, std::size_t byteBudget = DefaultBudget);

    // Returns the answer for a client whose latest day is `date`.
    std::shared_ptr<const ServerAnswer> answer(PackedDate date);

    // Bytes of the day answers held now.
    std::size_t heldBytes() const;

  private:
    using Entry = std::pair<PackedDate, std::shared_ptr<const ServerAnswer>>;

    void refreshIfChanged();
    void keep(PackedDate date, std::shared_ptr<const ServerAnswer> answer);

    MarketDb& db_;
    const std::size_t budget_;
    mutable std::mutex mutex_;
    Statement dataVersionQuery_;
    std::int64_t dataVersion_ = -1;
    std::vector<MarketDay> days_;
    std::list<Entry> recent_; // most recently used first
    std::unordered_map<PackedDate, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
};

} // namespace sv::server
