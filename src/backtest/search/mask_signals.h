#pragma once

#include "crossover_masks.h"
#include "search_plan.h"

#include <cstdint>

namespace sv {

// The signals of one pair of lines found a word of 64 days at a time (see walkCrossovers): the
// days on which the rule would buy or sell, from the comparison of the two lines and, when the
// rule waits for both lines to move the same way, their own rises and falls. buy and sell are
// the caller's buffers of plan.words words.
class MaskSignals {
  public:
    MaskSignals(const SearchPlan& plan, const SearchLine& fast, const SearchLine& slow,
                int startDay, const BacktestSettings& settings, std::uint64_t* buy,
                std::uint64_t* sell)
        : length_(plan.length), fast_(fast.days()), slow_(slow.days()),
          price_(plan.lines[0].days()), buy_(buy), sell_(sell) {
        const int first = startDay / DaysPerWord;
        compareGreaterLess(fast_, slow_, first, plan.words, buy_, sell_);
        if (!settings.buyParallel && !settings.sellParallel) return;
        for (int w = first; w < plan.words; ++w) {
            const auto i = std::size_t(w);
            if (settings.buyParallel) buy_[w] &= fast.rising[i] & slow.rising[i];
            if (settings.sellParallel) sell_[w] &= fast.falling[i] & slow.falling[i];
        }
    }

    int length() const { return length_; }
    bool above(int d) const { return fast_[d] > slow_[d]; }
    int nextSell(int from) const { return nextDay(sell_, from, length_); }
    int nextBuy(int from) const { return nextDay(buy_, from, length_); }
    float price(int d) const { return price_[d]; }

  private:
    int length_;
    const float* fast_;
    const float* slow_;
    const float* price_;
    std::uint64_t* buy_;
    std::uint64_t* sell_;
};

} // namespace sv
