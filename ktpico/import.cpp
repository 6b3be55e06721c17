/*
 * Sorts the bytes of one file into kept, converted or refused, and draws previews of those that
 * can be kept. OwnFile decides what is kept for both ImportBytes and PreviewPng, so a preview
 * exists just for bytes that import would store unchanged. Other bytes go through the general
 * picture reader, and one grid then yields both made files. Nothing is remembered between calls.
 */
#include "ktpico/import.h"

#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/number_text.h"
#include "formats/png_codec.h"
#include "ktpico/becomes.h"
#include "ktpico/command_line.h"

namespace {

// A file the programs read as it is: an image file of 32 x 32 and no more, or an icon of our own.
ImportOutcome OwnFile(std::span<const std::uint8_t> bytes) {
    if (IsOwnIcon(bytes)) return ImportOutcome::StoredIcon;
    // The exact length and a clean decode are both needed: bytes that merely look like an image
    // file are not kept.
    if (KindOfBytes(bytes) == PictureKind::Image && bytes.size() == ImageFileBytes &&
        GridOfImageBytes(bytes).error.empty())
        return ImportOutcome::StoredImage;
    return ImportOutcome::Refused;
}

// What it was, for the note.
std::string Described(std::span<const std::uint8_t> bytes, PictureKind kind) {
    // Called once the picture was read without error, so the PNG's header is known to be readable.
    if (kind != PictureKind::Png) return KindName(kind);
    const PngHeader h = ReadPngHeader(bytes);
    return "a PNG of " + std::to_string(h.width) + " x " + std::to_string(h.height);
}

} // namespace

Imported ImportBytes(std::span<const std::uint8_t> bytes) {
    Imported result;
    if (bytes.size() > PictureReadLimit) {
        result.note = "has " + NumberWithCommas(bytes.size()) + " bytes: more than a picture (at most " +
                      NumberWithCommas(PictureReadLimit) + ")";
        return result;
    }
    // Refused is not final here: the returns below leave it standing, and it becomes Converted
    // once a grid was read and is to be packed.
    result.outcome = OwnFile(bytes);
    if (result.outcome == ImportOutcome::StoredImage) {
        result.note = "an image file";
        return result;
    }
    if (result.outcome == ImportOutcome::StoredIcon) {
        result.note = "an icon of our own layout";
        return result;
    }
    // As to-ktp --fit reads it; an image file of another length is refused with what it is.
    const PictureKind kind = KindOfBytes(bytes);
    const FileBytes file = WholeFile(bytes);
    const LoadedPicture picture = GridOfAnyFile(file, {.fit = true});
    if (!picture.error.empty()) {
        result.note = picture.error;
        return result;
    }
    // The reader can take an image file that OwnFile did not, so this stops it from being
    // converted.
    if (kind == PictureKind::Image) {
        result.note = "an image file of " + NumberWithCommas(bytes.size()) + " bytes, not " +
                      std::to_string(ImageFileBytes);
        return result;
    }
    result.outcome = ImportOutcome::Converted;
    result.note = Described(bytes, kind);
    result.image = PackImageFile(picture.grid);
    const auto icon = EncodeIcon(picture.grid);
    result.icon.assign(icon.begin(), icon.end());
    return result;
}

std::vector<std::uint8_t> PreviewPng(std::span<const std::uint8_t> bytes, int scale) {
    const OptionRow& range = RowOf(Option::Scale);
    // The range is that of --scale in the option table, both ends included.
    if (OwnFile(bytes) == ImportOutcome::Refused || scale < range.low || scale > range.high) return {};
    PictureOptions options;
    options.scale = scale;
    return ConvertBytes(WholeFile(bytes), Target::Png, options).bytes;
}
