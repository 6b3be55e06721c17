#pragma once
// zlib streams (a two-byte header, deflate blocks, an Adler-32 of the data) to bytes. A pure function
// over bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct Inflated {
    std::vector<std::uint8_t> bytes;
    std::string error; // empty when bytes holds the data
    // A Huffman code left patterns unused that zlib would refuse the stream for; read all the same, as
    // the programs always have, unless an unused pattern comes.
    bool incompleteCode = false;
};

// At most limit bytes are kept: a stream that holds more is decoded to its end all the same, for its
// check value, and the rest dropped. A stream that ends short of limit is still good; the caller
// decides whether that is enough.
Inflated InflateZlib(std::span<const std::uint8_t> stream, std::size_t limit);

// The PNG reader's inflate step, InflateZlib's answers: natively by zlib in one call where that is sure to
// give the same (inflate_zlib.cpp), on the page, which has no zlib, InflateZlib itself (own_packing.cpp).
Inflated InflateImageData(std::span<const std::uint8_t> stream, std::size_t limit);
