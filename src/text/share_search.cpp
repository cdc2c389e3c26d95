/*
 * Finds the list item most similar to the typed text.
 */
#include "share_search.h"

#include "cp1252.h"
#include "similarity.h"

namespace sv {

int findShareItem(std::string_view typed, const std::vector<std::string>& items) {
    const std::string query = upperCp1252(typed);
    int best = -1, bestScore = 0;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        std::string_view item = items[static_cast<std::size_t>(i)];
        // For an all-blank item npos + 1 wraps to 0, leaving an empty text that scores 0 and so is
        // never chosen.
        item = item.substr(0, item.find_last_not_of(' ') + 1);
        const int score = similarityPercent(query, upperCp1252(item));
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

} // namespace sv
