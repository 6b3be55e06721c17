// The page's import entry, a module of its own so that it works while no program runs: what a dropped
// file becomes (kept as it is, or made into an image file and an icon as the batch converter's to-ktp
// --fit makes them, or refused), the names DOS can hold for the results, and PNG previews.
// The JS side (import.mjs) moves bytes in and out through the functions exported here.
#include "dos_names_local.h"
#include "formats/colour_map.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The batch converter's largest input.
constexpr std::size_t PictureReadLimit = 32u << 20;

enum Outcome { Refused = 0, StoredImage = 1, StoredIcon = 2, Converted = 3 };

std::vector<std::uint8_t> imageOut, iconOut, previewOut;
std::string note, names;

bool IsIconOrCursor(std::span<const std::uint8_t> b) {
    return b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0 &&
           (b[4] != 0 || b[5] != 0);
}

// The picture as the batch converter reads it for to-ktp --fit, mapped to the 16 colours; note says
// what it was, or why it cannot be read.
std::optional<PixelGrid> GridOfPicture(std::span<const std::uint8_t> bytes) {
    if (IsPng(bytes)) {
        const DecodedPng png = DecodePng(bytes);
        if (!png.error.empty()) {
            note = png.error;
            return std::nullopt;
        }
        const RgbaPicture& p = png.picture;
        note = "a PNG of " + std::to_string(p.width) + " x " + std::to_string(p.height);
        const bool fits = p.width == GridSize && p.height == GridSize;
        return MapToGrid(fits ? p : ScaleByArea(p, GridSize, GridSize), false);
    }
    const IconPicture icon = ReadIconPicture(bytes, true);
    if (!icon.error.empty()) {
        note = icon.error;
        return std::nullopt;
    }
    note = icon.isCursor ? "a cursor" : "an icon";
    return MapToGrid(icon.picture, false);
}

} // namespace

extern "C" {

// What bytes become: an Outcome, with the made files and the note (what it was, or why it was refused).
EMSCRIPTEN_KEEPALIVE int ktp_import_read(const std::uint8_t* data, std::size_t size) {
    imageOut.clear();
    iconOut.clear();
    note.clear();
    if (size > PictureReadLimit) {
        note = "has " + Grouped(size) + " bytes: more than a picture (at most " + Grouped(PictureReadLimit) +
               ")";
        return Refused;
    }
    const std::span<const std::uint8_t> bytes(data, size);
    if (!IsPng(bytes) && !IsIconOrCursor(bytes)) {
        if (size == ImageFileBytes && UnpackImageFile(bytes)) {
            note = "an image file";
            return StoredImage;
        }
        note = "not an icon, cursor, PNG or image file";
        return Refused;
    }
    if (size == IconFileBytes && !CheckIconLayout(bytes)) {
        note = "an icon of our own layout";
        return StoredIcon;
    }
    const auto grid = GridOfPicture(bytes);
    if (!grid) return Refused;
    imageOut = PackImageFile(*grid);
    const auto icon = EncodeIcon(*grid);
    iconOut.assign(icon.begin(), icon.end());
    return Converted;
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_import_image() {
    return imageOut.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t ktp_import_image_size() {
    return imageOut.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_import_icon() {
    return iconOut.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t ktp_import_icon_size() {
    return iconOut.size();
}
EMSCRIPTEN_KEEPALIVE const char* ktp_import_note() {
    return note.c_str();
}

// Names DOS can hold for the lines of wanted, after the lines of taken, which keep theirs: the answer
// is one line each for wanted.
EMSCRIPTEN_KEEPALIVE const char* ktp_import_names(const char* taken, const char* wanted) {
    std::vector<std::string> all;
    std::size_t takenCount = 0;
    for (const char* list : {taken, wanted}) {
        std::string line;
        for (const char* p = list;; ++p) {
            if (*p == '\n' || *p == '\0') {
                if (!line.empty()) all.push_back(line);
                line.clear();
                if (*p == '\0') break;
            } else {
                line += *p;
            }
        }
        if (list == taken) takenCount = all.size();
    }
    const auto dos = DosNamesOf(all);
    names.clear();
    for (std::size_t i = takenCount; i < dos.size(); ++i) names += dos[i] + "\n";
    return names.c_str();
}

// A PNG of an image file or icon of ours, each pixel scale x scale, in the colours the programs show
// it in; its size, 0 when the bytes are neither.
EMSCRIPTEN_KEEPALIVE std::size_t ktp_preview(const std::uint8_t* data, std::size_t size, int scale) {
    previewOut.clear();
    const std::span<const std::uint8_t> bytes(data, size);
    std::optional<PixelGrid> grid;
    const ColourTable* colours = &ScreenColours;
    if (size == IconFileBytes && !CheckIconLayout(bytes)) {
        grid = DecodeIcon(bytes).grid;
        colours = &IconPaletteColours;
    } else if (size == ImageFileBytes) {
        grid = UnpackImageFile(bytes);
    }
    if (!grid || scale < 1 || scale > 64) return 0;
    const int side = GridSize * scale;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indices[static_cast<std::size_t>(y) * side + x] = (*grid)[y / scale][x / scale];
    previewOut = EncodeIndexedPng(indices, side, side, *colours);
    return previewOut.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_preview_bytes() {
    return previewOut.data();
}

} // extern "C"
