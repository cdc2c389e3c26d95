#pragma once

#include "result/result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sv {

// Returns the bytes of a PNG file of an 8-bit RGB picture (red, green, blue bytes of each
// pixel, the top row first).
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

// Writes the picture as a PNG file, or says why it could not, naming the file.
Result<void> writePngFile(const std::filesystem::path& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb);

} // namespace sv
