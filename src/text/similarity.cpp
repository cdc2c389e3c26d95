#include "similarity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sv {

namespace {

// A pair of half-open ranges, [aBegin, aEnd) of a and [bBegin, bEnd) of b.
struct RangePair {
    std::size_t aBegin, aEnd, bBegin, bEnd;
};

struct Block {
    std::size_t aStart = 0, bStart = 0, length = 0;
};

// run[i][j] = how many characters of a from i equal those of b from j, over the whole texts.
// Inside a range pair the run is cut at the ranges' ends.
class RunTable {
  public:
    RunTable(std::string_view a, std::string_view b)
        : width(b.size() + 1), runs((a.size() + 1) * width, 0) {
        for (std::size_t i = a.size(); i-- > 0;)
            for (std::size_t j = b.size(); j-- > 0;)
                if (a[i] == b[j]) at(i, j) = static_cast<std::uint8_t>(at(i + 1, j + 1) + 1);
    }

    // The longest common block of the pair; of equally long ones the first by start in a,
    // then by start in b. Length 0 when the ranges share no character.
    Block longestBlock(const RangePair& p) const {
        Block best;
        for (std::size_t i = p.aBegin; i < p.aEnd; ++i) {
            for (std::size_t j = p.bBegin; j < p.bEnd; ++j) {
                const std::size_t length =
                    std::min<std::size_t>({at(i, j), p.aEnd - i, p.bEnd - j});
                if (length > best.length) best = {i, j, length};
            }
        }
        return best;
    }

  private:
    std::uint8_t& at(std::size_t i, std::size_t j) { return runs[i * width + j]; }
    std::uint8_t at(std::size_t i, std::size_t j) const { return runs[i * width + j]; }

    std::size_t width;
    std::vector<std::uint8_t> runs; // runs fit a byte: texts are at most 255 characters
};

} // namespace

int similarityPercent(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty() || a.size() > SimilarityMaxLength || b.size() > SimilarityMaxLength)
        return 0;
    const RunTable table(a, b);
    std::size_t matched = 0;
    std::vector<RangePair> pending{{0, a.size(), 0, b.size()}};
    while (!pending.empty()) {
        const RangePair p = pending.back();
        pending.pop_back();
        const Block block = table.longestBlock(p);
        if (block.length == 0) continue;
        matched += 2 * block.length;
        if (block.aStart > p.aBegin && block.bStart > p.bBegin)
            pending.push_back({p.aBegin, block.aStart, p.bBegin, block.bStart});
        const std::size_t aAfter = block.aStart + block.length;
        const std::size_t bAfter = block.bStart + block.length;
        if (aAfter < p.aEnd && bAfter < p.bEnd) pending.push_back({aAfter, p.aEnd, bAfter, p.bEnd});
    }
    return static_cast<int>((matched * 1000 / (a.size() + b.size()) + 5) / 10);
}

} // namespace sv
