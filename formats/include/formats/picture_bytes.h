#pragma once
// From a file's whole bytes to a 32 x 32 picture of the 16 colours, or the reason it cannot be one: the
// one pipeline of the batch converter and of the page's dropped files.
#include "formats/picture_kind.h"
#include "formats/pixel_grid.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The largest file taken as a picture, by ktpico and by the page alike: far above any real icon, small
// enough for memory.
inline constexpr std::size_t PictureReadLimit = 32u << 20;

struct ReadOptions {
    bool fit = false;    // scale the largest entry of an icon without a 32 x 32 one
    bool dither = false; // error diffusion for pictures of more than 16 colours
};

struct LoadedPicture {
    PixelGrid grid{};
    PictureKind kind = PictureKind::Image;
    std::string error; // empty when grid holds the picture
};

// An image file of 32 x 32; bytes past what its size words need are ignored.
LoadedPicture GridOfImageBytes(std::span<const std::uint8_t> bytes);
// An icon or cursor, any entry layout; our own 766-byte layout by its fast path.
LoadedPicture GridOfIconBytes(std::span<const std::uint8_t> bytes, const ReadOptions& options);
// A PNG of 32 x 32, or of any size with fit.
LoadedPicture GridOfPngBytes(std::span<const std::uint8_t> bytes, const ReadOptions& options);
// Whether the bytes could be an image file at all: their size words give a picture of the screen, at
// most 640 x 480 (or there are too few bytes to tell). Only then are their size words worth a word.
bool CouldBeImageFile(std::span<const std::uint8_t> bytes);
// Why bytes that are not a readable image file are not one, given the image file's fault: what they
// are, when they are a kind of file named by its bytes, or the fault (after what else they were tried
// as, with triedOthers) where they could be an image file, or plainly that they are none.
std::string NotAnImageFile(std::span<const std::uint8_t> bytes, const std::string& fault, bool triedOthers);
// Whatever the bytes are.
LoadedPicture GridOfAnyBytes(std::span<const std::uint8_t> bytes, const ReadOptions& options);
