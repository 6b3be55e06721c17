// The page's inflate and deflate steps of the PNG reader and writer: the page has no zlib. Its pictures
// are small, and stored blocks need no compressor.
#include "private/deflate.h"
#include "private/inflate.h"

Inflated InflateImageData(std::span<const std::uint8_t> stream, std::size_t limit) {
    return InflateZlib(stream, limit);
}

std::vector<std::uint8_t> DeflateImageData(std::span<const std::uint8_t> data, DeflateSettings) {
    return DeflateStored(data);
}
