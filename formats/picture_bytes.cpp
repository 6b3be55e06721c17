/*
 * Turns a file's bytes into a LoadedPicture: a grid, its kind, and an error that is empty on
 * success. GridOfAnyBytes picks the reader by KindOfBytes; PNGs and foreign icons or cursors are
 * decoded to full colour and reduced by MapToGrid, while image files and icons of our own layout
 * give their grid directly. Bytes without a known mark are tried as an image file, and only when
 * that fails does NotAnImageFile look for a better explanation.
 */
#include "formats/picture_bytes.h"

#include "formats/colour_map.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"

LoadedPicture GridOfImageBytes(std::span<const std::uint8_t> b) {
    LoadedPicture result;
    result.error = ImageFileFault(b);
    if (!result.error.empty()) return result;
    const auto grid = UnpackImageFile(b);
    if (grid)
        result.grid = *grid;
    else
        result.error = "not an image file of 32 x 32"; // the fault check and the unpacking disagree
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
    // The grid is filled only when the reader reported no error, so callers must test error before
    // using it.
    if (result.error.empty()) result.grid = MapToGrid(icon.picture, options.dither);
    return result;
}

LoadedPicture GridOfPngBytes(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    LoadedPicture result;
    result.kind = PictureKind::Png;
    DecodedPicture png = DecodePng(bytes);
    if (!png.error.empty()) {
        result.error = png.error;
        return result;
    }
    const RgbaPicture& p = png.picture;
    // Without fit both sides must match, so 32 x 48 is refused as surely as 64 x 64.
    if ((p.width != GridSize || p.height != GridSize) && !options.fit) {
        result.error = "a PNG of " + std::to_string(p.width) + " x " + std::to_string(p.height) +
                       "; not 32 x 32; --fit scales it";
        return result;
    }
    result.grid = MapToGrid(
        p.width == GridSize && p.height == GridSize ? p : ScaleByArea(p, GridSize, GridSize), options.dither);
    return result;
}

bool CouldBeImageFile(std::span<const std::uint8_t> bytes) {
    // Too short to hold both sides, so nothing here rules an image file out.
    if (bytes.size() < 4) return true;
    // Each side is stored as one less than its size, low byte first: 31, 0 gives 32, while 255,
    // 255 gives 65536 and fails the limit.
    const int width = bytes[0] + (bytes[1] << 8) + 1, height = bytes[2] + (bytes[3] << 8) + 1;
    return width <= 640 && height <= 480;
}

std::string NotAnImageFile(std::span<const std::uint8_t> bytes, const std::string& fault, bool triedOthers) {
    // An empty instead, as XML has, drops the colon and the advice.
    if (const OtherKind* other = OtherKindOfBytes(bytes))
        return "this is " + std::string(other->name) + "; " + WhatIsRead +
               (*other->instead ? std::string(": ") + other->instead : std::string());
    if (CouldBeImageFile(bytes))
        return triedOthers ? "not an icon, cursor or PNG; as an image file, " + fault : fault;
    return triedOthers ? std::string("not a picture: ") + WhatIsRead : std::string("not an image file");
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
    // Image files carry no mark of their own: say what else the bytes are, or were tried as.
    if (!picture.error.empty()) picture.error = NotAnImageFile(bytes, picture.error, true);
    return picture;
}
