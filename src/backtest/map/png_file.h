#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sv {

// Returns the bytes of a PNG file of an 8-bit RGB picture (red, green, blue bytes of each
// pixel, the top row first).
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

// Writes the picture as a PNG file; throws std::runtime_error naming the file when it
// cannot be written.
void writePngFile(const std::filesystem::path& path, int width, int height,
                  const std::vector<std::uint8_t>& rgb);

} // namespace sv
