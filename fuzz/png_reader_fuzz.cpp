// Our own PNG reader against libpng, set up to the same rules, over arbitrary bytes: both refuse, or
// both give the same pixels; and the reader never reads outside the bytes.
#include "formats/png_reader.h"
#include "fuzz/fuzz_support.h"
#include "support/png_reference.h"

#include <cstdint>
#include <cstdio>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const DecodedPng ours = ReadPngPicture(bytes);
    const DecodedPng theirs = ReferenceDecodePng(bytes);
    if (ours.error.empty() != theirs.error.empty())
        std::fprintf(stderr, "ours: \"%s\", libpng: \"%s\"\n", ours.error.c_str(), theirs.error.c_str());
    FuzzCheck(ours.error.empty() == theirs.error.empty(), "the reader refuses what libpng refuses");
    FuzzCheck(!ours.error.empty() || ours.picture.rgba.size() == 4 * static_cast<std::size_t>(ours.picture.width) *
                                                                        static_cast<std::size_t>(ours.picture.height),
              "a picture is as large as it says");
    if (ours.error.empty() && theirs.error.empty())
        FuzzCheck(ours.picture.width == theirs.picture.width && ours.picture.height == theirs.picture.height &&
                      ours.picture.rgba == theirs.picture.rgba,
                  "the reader gives libpng's pixels");
    return 0;
}
