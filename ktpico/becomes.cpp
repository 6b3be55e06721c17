#include "ktpico/becomes.h"

#include "formats/colours.h"
#include "formats/grid_png.h"
#include "formats/grid_text.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/number_text.h"
#include "formats/png_codec.h"
#include "formats/sized_icon.h"

namespace {

// The picture as our own icon file, or as an image file.
std::vector<std::uint8_t> OurFileBytes(const PixelGrid& grid, bool icon) {
    if (!icon) return PackImageFile(grid);
    const auto bytes = EncodeIcon(grid);
    return {bytes.begin(), bytes.end()};
}

// An icon for today's desktops, in the icon's own palette, which every icon reader here maps back to the
// same colours.
Converted SizedIconBytes(const PixelGrid& grid, const PictureOptions& options) {
    auto icon = EncodeSizedIcon(grid, options.iconSizes, IconPaletteColours, options.transparent);
    if (icon.empty()) return {{}, "the icon could not be encoded"};
    return {std::move(icon), {}};
}

} // namespace

std::string LengthText(const FileBytes& file) {
    return file.lengthUnknown ? "more than " + NumberWithCommas(file.bytes.size()) + " bytes"
                              : NumberWithCommas(file.fileSize) + " bytes";
}

LoadedPicture GridOfImageFile(const FileBytes& file) {
    return GridOfImageBytes(file.bytes);
}

LoadedPicture GridOfIconFile(const FileBytes& file, const ReadOptions& options) {
    if (file.fileSize > file.bytes.size()) {
        LoadedPicture result;
        result.error = file.lengthUnknown ? "has " + LengthText(file) + ": more than an icon"
                                          : "has " + LengthText(file) + ": more than an icon (at most " +
                                                NumberWithCommas(PictureReadLimit) + ")";
        return result;
    }
    return GridOfIconBytes(file.bytes, options);
}

LoadedPicture GridOfPngFile(const FileBytes& file, const ReadOptions& options) {
    if (file.fileSize > file.bytes.size()) {
        LoadedPicture result;
        result.kind = PictureKind::Png;
        result.error = "has " + LengthText(file) + ": more than this reader takes";
        return result;
    }
    return GridOfPngBytes(file.bytes, options);
}

LoadedPicture GridOfAnyFile(const FileBytes& file, const ReadOptions& options) {
    const PictureKind kind = KindOfBytes(file.bytes);
    if (file.fileSize > file.bytes.size() && kind != PictureKind::Image)
        return kind == PictureKind::Png ? GridOfPngFile(file, options) : GridOfIconFile(file, options);
    return GridOfAnyBytes(file.bytes, options);
}

std::string WrongCommand(PictureKind kind) {
    // In the order of PictureKind.
    static constexpr const char* Takes[] = {"to-ico converts image files", "to-ktp converts icons",
                                            "to-ktp converts cursors", "from-png converts PNGs"};
    return "this is " + KindName(kind) + "; " + Takes[static_cast<int>(kind)];
}

Converted ConvertBytes(const FileBytes& input, Target target, const PictureOptions& options) {
    const PictureKind kind = KindOfBytes(input.bytes);
    LoadedPicture picture;
    const bool whole = input.fileSize == input.bytes.size();
    if (target == Target::Icon && kind == PictureKind::Icon && whole && !CheckIconLayout(input.bytes)) {
        // The 766-byte layout the programs read: in their own palette it is copied as it is (to give it
        // a name they list); in another palette, which RASTRUM would show in false colours, it is read
        // as any icon is and written in theirs.
        if (IsOwnIcon(input.bytes) && options.iconSizes.empty())
            return {{input.bytes.begin(), input.bytes.end()}, {}, 0, true};
        picture = GridOfIconBytes(input.bytes, options.read);
    } else if (target == Target::Icon) {
        picture = GridOfImageFile(input);
        // A picture of another kind is not an image file that is broken.
        if (!picture.error.empty() && kind != PictureKind::Image) return {{}, WrongCommand(kind)};
        if (!picture.error.empty()) return {{}, NotAnImageFile(input.bytes, picture.error, false)};
    } else if (target == Target::Image) {
        // An image file already: copied as it is, to give it a name the programs list.
        if (kind == PictureKind::Image && whole && GridOfImageFile(input).error.empty())
            return {{input.bytes.begin(), input.bytes.end()}, {}, 0, true};
        if (kind == PictureKind::Image && OtherKindOfBytes(input.bytes) != nullptr)
            return {{}, NotAnImageFile(input.bytes, {}, true)};
        // A PNG under an icon's name (as many a favicon.ico is) is read as the PNG it is.
        picture = kind == PictureKind::Png ? GridOfPngFile(input, options.read)
                                           : GridOfIconFile(input, options.read);
    } else {
        picture = GridOfAnyFile(input, options.read);
    }
    if (!picture.error.empty()) return {{}, picture.error};
    if (target == Target::Icon && !options.iconSizes.empty()) return SizedIconBytes(picture.grid, options);
    if (target != Target::Png) return {OurFileBytes(picture.grid, target == Target::Icon), {}};
    const bool isIcon = picture.kind == PictureKind::Icon || picture.kind == PictureKind::Cursor;
    const ColourTable& colours = isIcon ? IconPaletteColours : ScreenColours;
    if (options.transparent)
        return {EncodeRgbaPng(
                    ScaledPicture(picture.grid, GridSize * options.scale, colours, options.transparent)),
                {}};
    return {GridPng(picture.grid, options.scale, colours), {}};
}

Converted FromPngBytes(const FileBytes& png, const PictureOptions& options, bool icon) {
    const PictureKind kind = KindOfBytes(png.bytes);
    if (kind != PictureKind::Png)
        return {{},
                kind != PictureKind::Image    ? WrongCommand(kind)
                : OtherKindOfBytes(png.bytes) ? NotAnImageFile(png.bytes, {}, true)
                                              : "not a PNG"};
    const LoadedPicture picture = GridOfPngFile(png, options.read);
    if (!picture.error.empty()) return {{}, picture.error};
    if (icon && !options.iconSizes.empty()) return SizedIconBytes(picture.grid, options);
    return {OurFileBytes(picture.grid, icon), {}};
}

Converted ThumbnailBytes(const FileBytes& input, int size) {
    // A thumbnail shows something for every icon, whatever sizes it holds.
    const LoadedPicture picture = GridOfAnyFile(input, {.fit = true, .dither = false});
    if (!picture.error.empty()) return {{}, picture.error};
    return {ThumbnailPng(picture.grid, size, ScreenColours), {}};
}

Converted GridTextBytes(const FileBytes& input, const ReadOptions& options) {
    const LoadedPicture picture = GridOfAnyFile(input, options);
    if (!picture.error.empty()) return {{}, picture.error};
    const std::string text = FormatGridText(picture.grid);
    return {{text.begin(), text.end()}, {}};
}

Converted FromGridTextBytes(std::span<const std::uint8_t> text, bool icon) {
    const ParsedGrid parsed =
        ParseGridText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    if (!parsed.error.empty()) return {{}, parsed.error, parsed.errorLine};
    return {OurFileBytes(parsed.grid, icon), {}};
}
