/*
 * Sorts bytes by how they begin, and words each kind for messages.
 */
#include "formats/picture_kind.h"

#include "formats/png_codec.h"

PictureKind KindOfBytes(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) return PictureKind::Png;
    // Three little-endian words: zero, the type, and a count that must not be zero. 00 00 01 00 02
    // 00 opens an icon of two pictures.
    if (bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && (bytes[2] == 1 || bytes[2] == 2) &&
        bytes[3] == 0 && (bytes[4] != 0 || bytes[5] != 0))
        return bytes[2] == 1 ? PictureKind::Icon : PictureKind::Cursor;
    return PictureKind::Image;
}

std::string KindName(PictureKind kind) {
    switch (kind) {
    case PictureKind::Image:
        return "an image file";
    case PictureKind::Icon:
        return "an icon";
    case PictureKind::Cursor:
        return "a cursor";
    case PictureKind::Png:
        return "a PNG";
    }
    return {};
}
