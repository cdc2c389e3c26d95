/*
 * Looks an answer up by date, building it on a miss, and holds one mutex from the database check
 * to the return so that no two threads build at once. recent_ keeps the entries in order of use
 * and index_ points into it by date. Both change together with bytes_, the sum of the held body
 * sizes.
 */
#include "answer_cache.h"

namespace sv::server {

AnswerCache::AnswerCache(MarketDb& db, std::size_t byteBudget)
    : db_(db), budget_(byteBudget),
      dataVersionQuery_(db.database().prepare("PRAGMA data_version")) {}

std::shared_ptr<const ServerAnswer> AnswerCache::answer(PackedDate date) {
    const std::lock_guard lock(mutex_);
    refreshIfChanged();
    if (const auto found = index_.find(date); found != index_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->second;
    }
    auto made = std::make_shared<const ServerAnswer>(buildAnswer(db_, days_, date));
    // Status answers cost nothing to make again; keeping them would let a scan of every
    // date fill the cache.
    if (made->dayCount > 0) keep(date, made);
    return made;
}

std::size_t AnswerCache::heldBytes() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

// PRAGMA data_version changes whenever another connection commits to the database.
void AnswerCache::refreshIfChanged() {
    dataVersionQuery_.step();
    const std::int64_t version = dataVersionQuery_.integer(0);
    dataVersionQuery_.reset();
    if (version == dataVersion_) return;
    days_ = db_.days();
    recent_.clear();
    index_.clear();
    bytes_ = 0;
    dataVersion_ = version;
}

void AnswerCache::keep(PackedDate date, std::shared_ptr<const ServerAnswer> answer) {
    const std::size_t size = answer->body.size();
    if (size > budget_) return;
    // The list cannot run out here: size fits the budget, so the loop ends at the latest when
    // bytes_ reaches 0. With a budget of 100, 90 held and 30 to add, entries go from the back
    // until at most 70 remain.
    while (bytes_ + size > budget_) {
        bytes_ -= recent_.back().second->body.size();
        index_.erase(recent_.back().first);
        recent_.pop_back();
    }
    recent_.emplace_front(date, std::move(answer));
    index_[date] = recent_.begin();
    bytes_ += size;
}

} // namespace sv::server
