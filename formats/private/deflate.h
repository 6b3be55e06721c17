#pragma once
// Bytes to a zlib stream, for the PNG writer. Pure functions over bytes.
#include <cstdint>
#include <span>
#include <vector>

// Filtered rows pack better without zlib's wish to find long matches, and unfiltered ones with it.
struct DeflateSettings {
    int level = 6;        // zlib's 1 to 9
    bool filtered = true; // the rows were filtered: zlib's strategy for such data
};

// The build's: natively zlib with the settings that make each PNG the same bytes it has always been
// (deflate_zlib.cpp); on the page, which has no zlib, DeflateStored (own_packing.cpp).
std::vector<std::uint8_t> DeflateImageData(std::span<const std::uint8_t> data, DeflateSettings settings);

// Stored blocks, which need no compressor.
std::vector<std::uint8_t> DeflateStored(std::span<const std::uint8_t> data);
