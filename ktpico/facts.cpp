#include "ktpico/facts.h"

#include "formats/colours.h"
#include "formats/icon.h"
#include "formats/icon_reader.h"
#include "formats/image_buffer.h"
#include "formats/number_text.h"
#include "formats/png_codec.h"

#include <cstdio>

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

namespace {

unsigned Word(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | static_cast<unsigned>(b[at + 1]) << 8;
}

// Bytes that cannot be an image file, nor any picture ktpico reads: what they are, where their bytes
// say, with "kind" "other" and the "format" they are in (null where the bytes do not say).
void DescribeOther(const FileBytes& head, Facts& f) {
    const OtherKind* other = OtherKindOfBytes(head.bytes);
    const std::string line = other ? std::string(other->name) + "; " + WhatIsRead +
                                         (*other->instead ? std::string(": ") + other->instead : "")
                                   : std::string("not a picture ktpico reads: ") + WhatIsRead;
    f.lines.push_back(line);
    f.broken = true;
    f.fields.back().second = "\"other\""; // the kind
    f.Add("format", other ? Quoted(other->key) : "null");
    f.Add("error", Quoted(line));
}

void DescribeImage(const FileBytes& head, Facts& f) {
    const auto& b = head.bytes;
    if (b.size() < 4) {
        const std::string error = "too short for its two size words";
        f.lines.push_back("an image file? " + NumberWithCommas(b.size()) + " bytes: " + error);
        f.broken = true;
        // The size words are not there: no width or height is known.
        f.Add("width", "null");
        f.Add("height", "null");
        f.Add("fits", "false");
        f.Add("error", Quoted(error));
        return;
    }
    const unsigned w = Word(b, 0) + 1, h = Word(b, 2) + 1;
    const std::uint64_t needed = ImageBufferBytes(static_cast<int>(w), static_cast<int>(h)) - 2;
    std::string fit =
        b.size() < needed    ? "too short: its size words need " + NumberWithCommas(needed) + " bytes"
        : b.size() == needed ? "fits its size words (without the two trailing bytes)"
        : b.size() == needed + 2
            ? "fits its size words"
            : "longer than its size words need (" + NumberWithCommas(needed + 2) + "); the rest is ignored";
    f.lines.push_back("an image file of " + std::to_string(w) + " x " + std::to_string(h) + " (size words " +
                      std::to_string(w - 1) + ", " + std::to_string(h - 1) + "), " +
                      NumberWithCommas(head.fileSize) + " bytes: " + fit);
    f.broken = b.size() < needed;
    if (!f.broken && (w != GridSize || h != GridSize))
        f.lines.push_back("not 32 x 32: ktpico does not convert it");
    f.Add("width", std::to_string(w));
    f.Add("height", std::to_string(h));
    f.Add("fits", b.size() >= needed ? "true" : "false");
    if (f.broken) f.Add("error", Quoted(fit));
}

// An icon of the 766-byte layout the programs read: whether its palette is theirs. RASTRUM draws each
// pixel's number in the programs' own colour for it, so an icon of another palette (as other tools
// write them) shows there in false colours; to-ktp, which maps colours as they look, gives the right ones.
void DescribePalette(const FileBytes& head, Facts& f) {
    if (head.fileSize != head.bytes.size() || CheckIconLayout(head.bytes)) {
        f.Add("palette", "null");
        return;
    }
    constexpr std::size_t PaletteAt = 6 + 16 + 40; // past the directory, its entry and the info header
    int differ = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::uint8_t* c = &head.bytes[PaletteAt + 4 * i];
        differ += Rgb{c[2], c[1], c[0]} != IconPaletteColours[i];
    }
    f.Add("palette", differ == 0 ? "\"programs\"" : "\"other\"");
    if (differ == 0) return;
    f.lines.push_back(
        "its palette is not the programs' (" + std::to_string(differ) +
        " of its 16 colours differ): RASTRUM draws each pixel's number in the programs' colour "
        "for it, so the picture shows there in false colours; to-ktp makes an image file of it in "
        "its own colours, and to-ico -o DIR an icon in the programs' palette");
}

void DescribeIcon(const FileBytes& head, Facts& f) {
    const IconDirectory dir = ReadIconDirectory(head.bytes);
    if (!dir.error.empty()) {
        f.lines.push_back(std::string(dir.isCursor ? "a cursor" : "an icon") + ", broken: " + dir.error);
        f.broken = true;
        f.Add("error", Quoted(dir.error));
        return;
    }
    const std::string kind = dir.isCursor ? "a cursor" : "an icon";
    f.lines.push_back(kind + " with " + std::to_string(dir.entries.size()) +
                      (dir.entries.size() == 1 ? " image" : " images") +
                      (IsOwnIcon(head.bytes) ? ", in the 766-byte layout the programs write" : ""));
    std::string entries = "[";
    for (const auto& e : dir.entries) {
        std::string line = "  entry " + std::to_string(e.number) + ": " + std::to_string(e.width) + " x " +
                           std::to_string(e.height) + " " + std::to_string(e.bitCount) + "-bit " +
                           (e.format == EntryFormat::Png ? "PNG" : "bitmap");
        if (e.format == EntryFormat::Bitmap && e.paletteSize > 0)
            line += ", " + std::to_string(e.paletteSize) + " palette colours";
        line += ", " + NumberWithCommas(e.bytes) + " bytes at offset " + NumberWithCommas(e.offset);
        if (!e.problem.empty()) line += "; cannot be read: " + e.problem;
        f.lines.push_back(line);
        if (entries.size() > 1) entries += ", ";
        // No picture has a side of 0: a 0 is a size the entry's own header did not give.
        const auto side = [](int v) { return v > 0 ? std::to_string(v) : std::string("null"); };
        entries += "{\"width\": " + side(e.width) + ", \"height\": " + side(e.height) +
                   ", \"bits\": " + std::to_string(e.bitCount) +
                   ", \"format\": " + (e.format == EntryFormat::Png ? "\"png\"" : "\"bitmap\"") +
                   ", \"paletteColours\": " + std::to_string(e.paletteSize) +
                   ", \"bytes\": " + std::to_string(e.bytes) + ", \"offset\": " + std::to_string(e.offset) +
                   ", \"problem\": " + (e.problem.empty() ? "null" : Quoted(e.problem)) + "}";
    }
    f.Add("entries", entries + "]");
    DescribePalette(head, f);
}

// What to-ktp makes of an icon, cursor or PNG that is not broken: the picture as it is, the picture only
// with --fit, or nothing. The text says the same as the field.
std::string DescribeToKtp(const FileBytes& head, Facts& f) {
    PictureOptions options;
    const Converted asIs = ConvertBytes(head, Target::Image, options);
    if (asIs.error.empty()) return "\"as-is\"";
    options.read.fit = true;
    const Converted fitted = ConvertBytes(head, Target::Image, options);
    if (fitted.error.empty()) {
        f.lines.push_back("not converted as it is: " + asIs.error);
        return "\"fit\"";
    }
    f.lines.push_back("not converted, not even with --fit: " + fitted.error);
    return "\"no\"";
}

} // namespace

Facts UnreadableFile(const std::string& name, const std::string& error) {
    Facts f;
    f.Add("file", Quoted(name));
    f.lines.push_back(error);
    f.broken = true;
    f.Add("bytes", "null");
    f.Add("kind", "null");
    f.Add("to_ktp", "\"no\"");
    f.Add("ok", "false");
    f.Add("error", Quoted(error));
    return f;
}

Facts DescribeFile(const std::string& name, const FileBytes& head) {
    Facts f;
    f.Add("file", Quoted(name));
    f.Add("bytes", head.lengthUnknown ? "null" : std::to_string(head.fileSize));
    const PictureKind kind = KindOfBytes(head.bytes);
    static constexpr const char* KindKeys[] = {"\"image\"", "\"icon\"", "\"cursor\"", "\"png\""};
    f.Add("kind", KindKeys[static_cast<int>(kind)]);
    if (head.fileSize > head.bytes.size()) {
        const std::string error = "has " + LengthText(head) + ": more than ktpico reads";
        f.lines.push_back(error);
        f.broken = true;
        f.Add("error", Quoted(error));
    } else if (kind == PictureKind::Image && !CouldBeImageFile(head.bytes)) {
        DescribeOther(head, f);
    } else if (kind == PictureKind::Image) {
        DescribeImage(head, f);
    } else if (kind == PictureKind::Png) {
        const PngHeader h = ReadPngHeader(head.bytes);
        const DecodedPicture png = DecodePng(head.bytes);
        // Without a valid header chunk nothing of the picture is known: no size, no depth.
        f.lines.push_back(h.ok ? "a PNG of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                                     ", " + std::to_string(h.bitsPerPixel) + "-bit" +
                                     (png.error.empty() ? "" : "; broken: " + png.error)
                               : "a PNG, broken: " + png.error);
        f.broken = !png.error.empty();
        f.Add("width", h.ok ? std::to_string(h.width) : "null");
        f.Add("height", h.ok ? std::to_string(h.height) : "null");
        f.Add("bits", h.ok ? std::to_string(h.bitsPerPixel) : "null");
        if (f.broken) f.Add("error", Quoted(png.error));
    } else {
        DescribeIcon(head, f);
    }
    const bool readable = kind != PictureKind::Image && head.fileSize == head.bytes.size() && !f.broken;
    f.Add("to_ktp", readable ? DescribeToKtp(head, f) : "\"no\"");
    f.Add("ok", f.broken ? "false" : "true");
    return f;
}
