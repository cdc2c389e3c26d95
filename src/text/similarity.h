#pragma once

#include <cstddef>
#include <string_view>

namespace sv {

// Texts longer than this score 0 against anything.
inline constexpr std::size_t SimilarityMaxLength = 255;

// Returns the Ratcliff/Obershelp similarity of a and b as a whole percentage 0..100, rounded
// half up; characters compare exactly (case matters). 0 when either text is empty or longer
// than SimilarityMaxLength.
int similarityPercent(std::string_view a, std::string_view b);

} // namespace sv
