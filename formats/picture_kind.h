#pragma once
// What a file is, from its bytes alone: a PNG by its signature, an icon or cursor by its directory, and
// otherwise an image file, which has no mark of its own.
#include <cstdint>
#include <span>
#include <string>

enum class PictureKind { Image, Icon, Cursor, Png };
PictureKind KindOfBytes(std::span<const std::uint8_t> bytes);
// "an image file", "an icon", "a cursor", "a PNG"
std::string KindName(PictureKind kind);
