// Our own PNG reader against libpng, set up to the same rules, over arbitrary bytes: both refuse, or
// both give the same pixels; the native decoder gives them too; and no reader reads outside the bytes
// or takes more memory than the fuzzer allows. Each input is tried as it is and with every chunk's CRC
// made right, so that a mutation reaches past the CRC check.
#include "formats/checksums.h"
#include "formats/png_reader.h"
#include "fuzz/fuzz_support.h"
#include "support/png_reference.h"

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
    const DecodedPng ours = ReadPngPicture(bytes);
    const DecodedPng theirs = ReferenceDecodePng(bytes);
    if (ours.error.empty() != theirs.error.empty())
        std::fprintf(stderr, "ours: \"%s\", libpng: \"%s\"\n", ours.error.c_str(), theirs.error.c_str());
    FuzzCheck(ours.error.empty() == theirs.error.empty(), "the reader refuses what libpng refuses");
    FuzzCheck(!ours.error.empty() ||
                  ours.picture.rgba.size() == 4 * static_cast<std::size_t>(ours.picture.width) *
                                                  static_cast<std::size_t>(ours.picture.height),
              "a picture is as large as it says");
    if (ours.error.empty() && theirs.error.empty())
        FuzzCheck(ours.picture.width == theirs.picture.width &&
                      ours.picture.height == theirs.picture.height &&
                      ours.picture.rgba == theirs.picture.rgba,
                  "the reader gives libpng's pixels");
    // Natively the reader has zlib's inflate and libpng reads what it refuses: what it reads, it reads
    // the same there, short of libpng's million-pixel side.
    const DecodedPng native = DecodePng(bytes);
    if (ours.error.empty() && ours.picture.width <= 1000000 && ours.picture.height <= 1000000)
        FuzzCheck(native.error.empty() && native.picture.rgba == ours.picture.rgba,
                  "natively the same pixels");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Compare(bytes);
    Compare(WithRightCrcs(bytes));
    return 0;
}
