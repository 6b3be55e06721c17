// The page's import entry, a module of its own so that it works while no program runs: what a dropped
// file becomes (kept as it is, or made into an image file and an icon as the batch converter's to-ktp
// --fit makes them, or refused), the names DOS can hold for the results, and PNG previews.
// The JS side (import.mjs) moves bytes in and out through the functions exported here.
#include "formats/grid_png.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/number_text.h"
#include "formats/picture_bytes.h"
#include "formats/png_codec.h"
#include "names/dos_name.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

enum Outcome { Refused = 0, StoredImage = 1, StoredIcon = 2, Converted = 3 };

std::vector<std::uint8_t> imageOut, iconOut, previewOut;
std::string note, names;

bool IsOurIcon(std::span<const std::uint8_t> bytes) {
    return bytes.size() == IconFileBytes && !CheckIconLayout(bytes);
}

// What it was, for the note.
std::string Described(std::span<const std::uint8_t> bytes, PictureKind kind) {
    if (kind != PictureKind::Png) return KindName(kind);
    const PngHeader h = ReadPngHeader(bytes);
    return "a PNG of " + std::to_string(h.width) + " x " + std::to_string(h.height);
}

} // namespace

extern "C" {

// What bytes become: an Outcome, with the made files and the note (what it was, or why it was refused).
EMSCRIPTEN_KEEPALIVE int ktp_import_read(const std::uint8_t* data, std::size_t size) {
    imageOut.clear();
    iconOut.clear();
    note.clear();
    if (size > PictureReadLimit) {
        note = "has " + NumberWithCommas(size) + " bytes: more than a picture (at most " +
               NumberWithCommas(PictureReadLimit) + ")";
        return Refused;
    }
    const std::span<const std::uint8_t> bytes(data, size);
    const PictureKind kind = KindOfBytes(bytes);
    if (kind == PictureKind::Image && size == ImageFileBytes && GridOfImageBytes(bytes).error.empty()) {
        note = "an image file";
        return StoredImage;
    }
    if (IsOurIcon(bytes)) {
        note = "an icon of our own layout";
        return StoredIcon;
    }
    // As to-ktp --fit reads it: an image file of another length is refused with what it is.
    const LoadedPicture picture = GridOfAnyBytes(bytes, {.fit = true});
    if (!picture.error.empty()) {
        note = picture.error;
        return Refused;
    }
    if (kind == PictureKind::Image) {
        note = "an image file of " + NumberWithCommas(size) + " bytes, not " + std::to_string(ImageFileBytes);
        return Refused;
    }
    note = Described(bytes, kind);
    imageOut = PackImageFile(picture.grid);
    const auto icon = EncodeIcon(picture.grid);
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
    if (IsOurIcon(bytes)) {
        grid = DecodeIcon(bytes).grid;
        colours = &IconPaletteColours;
    } else if (size == ImageFileBytes) {
        grid = UnpackImageFile(bytes);
    }
    if (!grid || scale < 1 || scale > 64) return 0;
    previewOut = GridPng(*grid, scale, *colours);
    return previewOut.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_preview_bytes() {
    return previewOut.data();
}

} // extern "C"
