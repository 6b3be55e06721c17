#include "formats/picture_bytes.h"

#include "formats/colour_map.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"

namespace {

unsigned Little(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    unsigned v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}

} // namespace

LoadedPicture GridOfImageBytes(std::span<const std::uint8_t> b) {
    LoadedPicture result;
    if (b.size() < 4) {
        result.error = "too short for its size words: " + std::to_string(b.size()) +
                       " bytes, the two size words alone take 4";
        return result;
    }
    const unsigned w = Little(b, 0, 2) + 1;
    const unsigned h = Little(b, 2, 2) + 1;
    if (w != GridSize || h != GridSize) {
        result.error = "not 32 x 32: its size words give " + std::to_string(w) + " x " + std::to_string(h);
        return result;
    }
    const auto grid = UnpackImageFile(b);
    if (!grid) {
        result.error = "too short for its size words: 32 x 32 needs " +
                       std::to_string(ImageBufferBytes(GridSize, GridSize) - 2) + " bytes, the file has " +
                       std::to_string(b.size());
        return result;
    }
    result.grid = *grid;
    return result;
}

LoadedPicture GridOfIconBytes(std::span<const std::uint8_t> b, const ReadOptions& options) {
    LoadedPicture result;
    // Our own layout, as the programs write it, by its fast path.
    if (IsOwnIcon(b)) {
        result.kind = PictureKind::Icon;
        result.grid = DecodeIcon(b).grid;
        return result;
    }
    const IconPicture icon = ReadIconPicture(b, options.fit);
    result.kind = icon.isCursor ? PictureKind::Cursor : PictureKind::Icon;
    result.error = icon.error;
    if (result.error.empty()) result.grid = MapToGrid(icon.picture, options.dither);
    return result;
}

LoadedPicture GridOfPngBytes(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    LoadedPicture result;
    result.kind = PictureKind::Png;
    DecodedPng png = DecodePng(bytes);
    if (!png.error.empty()) {
        result.error = png.error;
        return result;
    }
    const RgbaPicture& p = png.picture;
    if ((p.width != GridSize || p.height != GridSize) && !options.fit) {
        result.error = "a PNG of " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                       "; not 32 x 32; --fit scales it";
        return result;
    }
    result.grid = MapToGrid(
        p.width == GridSize && p.height == GridSize ? p : ScaleByArea(p, GridSize, GridSize), options.dither);
    return result;
}

LoadedPicture GridOfAnyBytes(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    switch (KindOfBytes(bytes)) {
    case PictureKind::Icon:
    case PictureKind::Cursor:
        return GridOfIconBytes(bytes, options);
    case PictureKind::Png:
        return GridOfPngBytes(bytes, options);
    case PictureKind::Image:
        break;
    }
    LoadedPicture picture = GridOfImageBytes(bytes);
    // Image files carry no mark of their own: say what else the bytes were tried as.
    if (!picture.error.empty())
        picture.error = "not an icon, cursor or PNG; as an image file, " + picture.error;
    return picture;
}
