/*
 * Turns an RGB byte array into a PNG and puts it on disk. encodePng checks the dimensions, then
 * appends the signature and three chunks to one growing buffer; putChunk frames the data that
 * header and imageData build. writePngFile encodes the whole picture in memory before the path is
 * touched.
 */
#include "png_file.h"

#include "platform/safe_write.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string>

namespace sv {

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The highest byte goes first: 241 is appended as 0, 0, 0, 241.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(value >> shift));
}

// A chunk: its length, type and data, then the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index, because the inserts below may reallocate the buffer and would invalidate a
    // pointer or iterator.
    const std::size_t typeAt = out.size();
    // Stops at four characters, leaving out the literal's terminating null.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> header(int width, int height) {
    std::vector<std::uint8_t> data;
    putBigEndian(data, static_cast<std::uint32_t>(width));
    putBigEndian(data, static_cast<std::uint32_t>(height));
    // 8 bits per channel, truecolour, deflate, adaptive filtering, no interlace.
    data.insert(data.end(), {8, 2, 0, 0, 0});
    return data;
}

// Each row behind a filter byte of 0 (none), deflated.
std::vector<std::uint8_t> imageData(int width, int height, const std::vector<std::uint8_t>& rgb) {
    const std::size_t rowBytes = std::size_t(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * std::size_t(y));
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    // compressBound gives the worst-case size, so the output buffer cannot be too small. compress2
    // then overwrites size with the bytes really used, and the resize below drops the rest.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("cannot compress the picture");
    packed.resize(size);
    return packed;
}

} // namespace

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    // The signs are tested before the casts, which would turn a negative into a huge size. The
    // exact size match keeps the row iterators in imageData inside rgb.
    if (width <= 0 || height <= 0 || rgb.size() != std::size_t(width) * std::size_t(height) * 3)
        throw std::invalid_argument("a picture needs 3 bytes for each of its pixels");
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(png, "IHDR", header(width, height));
    putChunk(png, "IDAT", imageData(width, height, rgb));
    putChunk(png, "IEND", {});
    return png;
}

Result<void> writePngFile(const std::filesystem::path& path, int width, int height,
                          const std::vector<std::uint8_t>& rgb) {
    // Bad dimensions or a failed compression throw from here; only a failed write comes back as a
    // Failure.
    const std::vector<std::uint8_t> png = encodePng(width, height, rgb);
    // Written whole or not at all: a full disk leaves an earlier picture as it was.
    const auto written = platform::writeReplacing(path, png);
    if (!written)
        return Failure{"cannot write the picture file " + path.string() + ": " +
                       written.failure().reason};
    return {};
}

} // namespace sv
