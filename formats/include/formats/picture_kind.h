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

// A kind of file that is no picture read here, named by its bytes: the common picture formats, markup
// and plain text. key is the name for scripts ("jpeg", "gif", "bmp", "webp", "tiff", "svg", "xml",
// "xpm", "text"), name what a person reads ("a JPEG"), instead what to do with it ("" when nothing).
struct OtherKind {
    const char* key;
    const char* name;
    const char* instead;
};
// The kind, or nullptr when the bytes are none of these. Image files have no mark of their own, but
// their size words start with a zero byte unless the picture is 256 or more pixels wide; bytes that
// are a readable image file are one, whatever else they look like.
const OtherKind* OtherKindOfBytes(std::span<const std::uint8_t> bytes);

// What the pictures read here are, for a refusal: "only PNGs, icons, cursors and image files are read".
inline constexpr const char* WhatIsRead = "only PNGs, icons, cursors and image files (.ktp) are read";
