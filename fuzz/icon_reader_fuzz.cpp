// The reader of icons, cursors and PNGs of any layout over arbitrary bytes: it never reads outside the
// bytes, allocates only what a checked size allows, and every picture it gives is as large as it says.
#include "formats/icon_reader.h"
#include "formats/png_codec.h"
#include "fuzz_support.h"

#include <cstdint>
#include <span>

namespace {

bool Whole(const RgbaPicture& picture) {
    return picture.width > 0 && picture.height > 0 &&
           picture.rgba.size() ==
               4 * static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const IconDirectory directory = ReadIconDirectory(bytes);
    for (const IconEntryInfo& entry : directory.entries) {
        if (!entry.problem.empty()) continue;
        const DecodedPicture decoded = DecodeIconEntry(bytes, entry);
        FuzzCheck(!decoded.error.empty() || (Whole(decoded.picture) && decoded.picture.width == entry.width &&
                                             decoded.picture.height == entry.height),
                  "a decoded entry has the size its image data gives");
    }
    for (const bool fit : {false, true}) {
        const IconPicture picture = ReadIconPicture(bytes, fit);
        FuzzCheck(!picture.error.empty() ||
                      (Whole(picture.picture) && picture.picture.width == 32 && picture.picture.height == 32),
                  "an icon's picture is 32 x 32");
    }
    const DecodedPicture png = DecodePng(bytes);
    FuzzCheck(!png.error.empty() ||
                  (Whole(png.picture) && static_cast<std::uint64_t>(png.picture.width) *
                                                 static_cast<std::uint64_t>(png.picture.height) <=
                                             PngPixelLimit),
              "a decoded PNG is within the pixel limit");
    return 0;
}
