/*
 * Builds, reads and recognises one fixed icon layout: header, 4-bit pixels, then mask. The header
 * array is computed at compile time; encoding copies it in front of the pixels, and recognition
 * compares a file's palette with it. Decoding does not check the layout, so a caller that needs to
 * know whether the header holds has to ask for that separately.
 */
#include "formats/icon.h"

#include "formats/colours.h"

#include <algorithm>

namespace {

// Bytes 0 to 5 are the directory, 6 to 21 its entry, 22 to 61 the info header and 62 to 125 the
// palette. Whatever is not written stays 0, including the compression field at 38.
constexpr std::array<std::uint8_t, IconHeaderBytes> MakeIconHeader() {
    std::array<std::uint8_t, IconHeaderBytes> h{};
    auto word = [&h](std::size_t at, unsigned v) {
        h[at] = static_cast<std::uint8_t>(v & 0xFF);
        h[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto dword = [&word](std::size_t at, unsigned v) {
        word(at, v & 0xFFFF);
        word(at + 2, v >> 16);
    };
    // Icon directory with one entry. Planes and bit count of the entry stay 0.
    word(2, 1);
    word(4, 1);
    h[6] = 32;
    h[7] = 32;
    h[8] = 16;
    // 40 + 64 + 512 + 128 = 744, which LayoutFields repeats as a plain number: change both
    // together.
    dword(14, 40 + 64 + IconPixelBytes + IconMaskBytes);
    dword(18, 22);
    // Bitmap info header: the height counts the colour bitmap and the mask together.
    dword(22, 40);
    dword(26, 32);
    dword(30, 64);
    word(34, 1);
    word(36, 4);
    dword(42, IconPixelBytes + IconMaskBytes);
    // Palette as blue, green, red, reserved; entry i is screen colour i.
    for (std::size_t i = 0; i < 16; ++i) {
        h[62 + 4 * i] = IconPaletteColours[i].b;
        h[63 + 4 * i] = IconPaletteColours[i].g;
        h[64 + 4 * i] = IconPaletteColours[i].r;
    }
    return h;
}

std::uint32_t Little(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    std::uint32_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}

struct LayoutField {
    std::size_t offset;
    std::size_t size;
    std::uint32_t expected;
    const char* name;
};

constexpr LayoutField LayoutFields[] = {
    {0, 2, 0, "reserved word"},
    {2, 2, 1, "type"},
    {4, 2, 1, "number of images"},
    {6, 1, 32, "image width"},
    {7, 1, 32, "image height"},
    {14, 4, 744, "bytes in the image"},
    {18, 4, 22, "offset of the image"},
    {22, 4, 40, "info header size"},
    {26, 4, 32, "bitmap width"},
    {30, 4, 64, "bitmap height"},
    {34, 2, 1, "planes"},
    {36, 2, 4, "bits per pixel"},
    {38, 4, 0, "compression"},
};

} // namespace

// Constant-initialised, so that it is ready before any other static initialiser reads it.
constinit const std::array<std::uint8_t, IconHeaderBytes> IconHeader = MakeIconHeader();

std::array<std::uint8_t, IconFileBytes> EncodeIcon(const PixelGrid& grid) {
    std::array<std::uint8_t, IconFileBytes> bytes{};
    std::copy(IconHeader.begin(), IconHeader.end(), bytes.begin());
    std::size_t out = IconHeaderBytes;
    // Rows go bottom up, the left pixel of each pair in the high half. A row takes 16 bytes,
    // already a multiple of four, so it needs no padding.
    for (int y = GridSize - 1; y >= 0; --y)
        for (int x = 0; x < GridSize; x += 2)
            bytes[out++] = static_cast<std::uint8_t>(((grid[y][x] & 15) << 4) | (grid[y][x + 1] & 15));
    // The mask bytes stay 0: every pixel is opaque.
    return bytes;
}

DecodedIcon DecodeIcon(std::span<const std::uint8_t> bytes) {
    DecodedIcon icon;
    // Filled before the copy, so a missing pixel byte reads as 26 (0x1A) and decodes to colours 1
    // and 10.
    icon.values.fill(IconFillValue);
    std::copy_n(bytes.begin(), std::min(bytes.size(), IconFileBytes), icon.values.begin());
    for (std::size_t k = 0; k < IconPixelBytes; ++k) {
        const std::uint8_t v = icon.values[IconHeaderBytes + k];
        // Byte k = 17 is the second byte of the second stored row: y = 30, x = 2.
        const std::size_t y = GridSize - 1 - k / 16;
        const std::size_t x = 2 * (k % 16);
        icon.grid[y][x] = static_cast<std::uint8_t>(v >> 4);
        icon.grid[y][x + 1] = static_cast<std::uint8_t>(v & 15);
    }
    return icon;
}

std::optional<IconLayoutFault> CheckIconLayout(std::span<const std::uint8_t> bytes) {
    // The length is checked first because Little does not check bounds.
    if (bytes.size() != IconFileBytes)
        return IconLayoutFault{"file length", 0, static_cast<std::uint32_t>(bytes.size()), IconFileBytes};
    for (const LayoutField& f : LayoutFields) {
        const std::uint32_t v = Little(bytes, f.offset, f.size);
        if (v != f.expected) return IconLayoutFault{f.name, f.offset, v, f.expected};
    }
    return std::nullopt;
}

bool IsOwnIcon(std::span<const std::uint8_t> bytes) {
    if (CheckIconLayout(bytes)) return false;
    // 0 here means the full palette of the bit depth, which for 4 bits is 16, so both values
    // describe the same palette.
    const std::uint32_t coloursUsed = Little(bytes, 54, 4);
    if (coloursUsed != 0 && coloursUsed != 16) return false;
    const auto palette = bytes.subspan(62, 64);
    const auto mask = bytes.subspan(IconHeaderBytes + IconPixelBytes);
    return std::equal(palette.begin(), palette.end(), IconHeader.begin() + 62) &&
           std::all_of(mask.begin(), mask.end(), [](std::uint8_t b) { return b == 0; });
}
