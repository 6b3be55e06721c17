// The icon codec over arbitrary bytes: decoding never fails, reads each byte as itself and a missing one
// as 26, and encoding the decoded pixels gives back the file's pixel bytes behind the fixed header.
#include "formats/icon.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodedIcon icon = DecodeIcon(std::span<const std::uint8_t>(data, size));
    for (std::size_t i = 0; i < IconFileBytes; ++i)
        FuzzCheck(icon.values[i] == (i < size ? data[i] : IconFillValue),
                  "each position reads as its byte or 26");
    const auto encoded = EncodeIcon(icon.grid);
    FuzzCheck(std::equal(IconHeader.begin(), IconHeader.end(), encoded.begin()),
              "the header is the fixed one");
    FuzzCheck(std::equal(encoded.begin() + IconHeaderBytes,
                         encoded.begin() + IconHeaderBytes + IconPixelBytes,
                         icon.values.begin() + IconHeaderBytes),
              "encoding the decoded pixels gives back the pixel bytes");
    FuzzCheck(
        std::all_of(encoded.end() - IconMaskBytes, encoded.end(), [](std::uint8_t b) { return b == 0; }),
        "the mask is all 0");
    FuzzCheck(DecodeIcon(encoded).grid == icon.grid, "decoding an encoded grid gives it back");
    return 0;
}
