// The PNG reader against libpng, its oracle, over arbitrary bytes: both refuse, or both give the same
// pixels; natively, with zlib behind its inflate step, the reader gives the page's answer to the letter;
// and no reader reads outside the bytes or takes more memory than the fuzzer allows. Each input is tried
// as it is and with every chunk's CRC made right, so that a mutation reaches past the CRC check.
//
// Where the reader and libpng part on purpose, the reference (tests/support/png_reference.cpp) is set
// to the reader's rule:
// - a chunk before the header: libpng passes over an unknown one; the reader refuses the file, as the
//   programs always have;
// - the zlib data after the last row: libpng reads it only as far as the IDAT chunk it is in, so a
//   check value missing or wrong in a later one goes unseen, and takes a fault there for a warning;
//   the reader checks the data to its end and refuses damage anywhere in it (the programs, which once
//   fell back on libpng, read such files; the page never did);
// - a side past a million pixels: libpng's own limit, lifted there; for both the limit is the
//   picture's 2^24 pixels.
// One rule the reference cannot follow, so it is allowed for here: a Huffman code that leaves patterns
// unused. The reader reads such a stream as far as its codes go, as the programs always have, and
// refuses it when an unused pattern comes; zlib, libpng's inflate, refuses every such code but a
// single one-bit one (PngDataHasIncompleteCode).
#include "formats/checksums.h"
#include "formats/png_reader.h"
#include "fuzz_support.h"
#include "png_reference.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace {

std::vector<std::uint8_t> WithRightCrcs(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    for (std::size_t at = 8; at + 12 <= out.size();) {
        const std::size_t length =
            static_cast<std::size_t>(out[at]) << 24 | out[at + 1] << 16 | out[at + 2] << 8 | out[at + 3];
        if (out.size() - at - 12 < length) break;
        const std::uint32_t crc = Crc32(std::span(out).subspan(at + 4, length + 4));
        for (int k = 0; k < 4; ++k) out[at + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at += 12 + length;
    }
    return out;
}

void Compare(std::span<const std::uint8_t> bytes) {
    const DecodedPicture ours = ReadPngPicture(bytes);
    const DecodedPicture theirs = ReferenceDecodePng(bytes);
    const bool allowed = ours.error.empty() && !theirs.error.empty() &&
                         (theirs.error.find("lengths set") != std::string::npos ||
                          theirs.error.find("distances set") != std::string::npos) &&
                         PngDataHasIncompleteCode(bytes); // the difference above
    if (!allowed && ours.error.empty() != theirs.error.empty())
        std::fprintf(stderr, "ours: \"%s\", libpng: \"%s\"\n", ours.error.c_str(), theirs.error.c_str());
    FuzzCheck(allowed || ours.error.empty() == theirs.error.empty(),
              "the reader refuses what libpng refuses");
    FuzzCheck(!ours.error.empty() ||
                  ours.picture.rgba.size() == 4 * static_cast<std::size_t>(ours.picture.width) *
                                                  static_cast<std::size_t>(ours.picture.height),
              "a picture is as large as it says");
    if (ours.error.empty() && theirs.error.empty())
        FuzzCheck(ours.picture.width == theirs.picture.width &&
                      ours.picture.height == theirs.picture.height &&
                      ours.picture.rgba == theirs.picture.rgba,
                  "the reader gives libpng's pixels");
    const DecodedPicture native = DecodePng(bytes);
    FuzzCheck(native.error == ours.error && native.picture.rgba == ours.picture.rgba,
              "natively the page's answer");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Compare(bytes);
    Compare(WithRightCrcs(bytes));
    return 0;
}
