#include "answer_cache.h"

namespace sv::server {

AnswerCache::AnswerCache(MarketDb& db, std::size_t byteBudget, Builder builder)
    : db_(db), budget_(byteBudget), builder_(std::move(builder)),
      dataVersionQuery_(db.database().prepare("PRAGMA data_version")) {
    if (!builder_)
        builder_ = [this](const std::vector<MarketDay>& days, PackedDate date) {
            return buildAnswer(db_, days, date);
        };
}

Result<std::shared_ptr<const ServerAnswer>> AnswerCache::answer(PackedDate date) {
    std::unique_lock lock(mutex_);
    refreshIfChanged();
    if (const auto found = index_.find(date); found != index_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->second;
    }
    if (const auto making = making_.find(date); making != making_.end()) {
        const std::shared_future<Result<Answer>> pending = making->second.answer;
        lock.unlock();
        return pending.get();
    }
    return make(lock, date);
}

// Makes the answer with the lock released, for the days as they are now; other threads that
// ask for the date meanwhile get the same answer, failure or exception.
Result<AnswerCache::Answer> AnswerCache::make(std::unique_lock<std::mutex>& lock, PackedDate date) {
    std::promise<Result<Answer>> promise;
    const std::shared_future<Result<Answer>> result = promise.get_future().share();
    const std::uint64_t generation = generation_;
    making_[date] = {result, generation};
    const std::shared_ptr<const std::vector<MarketDay>> days = days_;
    lock.unlock();

    Answer made;
    try {
        Result<ServerAnswer> built = builder_(*days, date);
        if (!built) {
            promise.set_value(built.failure());
        } else {
            made = std::make_shared<const ServerAnswer>(std::move(*built));
            promise.set_value(made);
        }
    } catch (...) {
        promise.set_exception(std::current_exception());
    }

    lock.lock();
    // A refresh meanwhile dropped this making, and a newer one may stand in its place.
    if (const auto making = making_.find(date);
        making != making_.end() && making->second.generation == generation)
        making_.erase(making);
    // Status answers cost nothing to make again; keeping them would let a scan of every
    // date fill the cache.
    if (made && made->dayCount > 0 && generation == generation_) keep(date, made);
    lock.unlock();
    return result.get();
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
    days_ = std::make_shared<const std::vector<MarketDay>>(db_.days());
    recent_.clear();
    index_.clear();
    making_.clear();
    bytes_ = 0;
    dataVersion_ = version;
    ++generation_;
}

void AnswerCache::keep(PackedDate date, Answer answer) {
    const std::size_t size = answer->body.size();
    if (size > budget_) return;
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
