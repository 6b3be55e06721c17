#include "formats/picture_kind.h"

#include "formats/png_codec.h"

#include <algorithm>
#include <string_view>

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

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text, std::size_t at = 0) {
    if (bytes.size() < at + text.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (bytes[at + i] != static_cast<std::uint8_t>(text[i])) return false;
    return true;
}

std::uint32_t Little32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | static_cast<std::uint32_t>(b[at + 1]) << 8 | static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Text as far as the first bytes show: no control character but tab, line ends and form feed, and
// UTF-8's bytes above 127 allowed.
bool LooksLikeText(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return false;
    const std::size_t n = std::min<std::size_t>(bytes.size(), 4096);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t c = bytes[i];
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
        if (c == 0x7F) return false;
    }
    return true;
}

constexpr const char* SaveAsPng = "save it as a PNG first";
constexpr OtherKind Jpeg{"jpeg", "a JPEG", SaveAsPng}, Gif{"gif", "a GIF", SaveAsPng},
    Bmp{"bmp", "a BMP", SaveAsPng}, WebP{"webp", "a WebP picture", SaveAsPng},
    Tiff{"tiff", "a TIFF", SaveAsPng}, Svg{"svg", "an SVG drawing", "export it as a PNG first"},
    Xml{"xml", "an XML file", ""}, Xpm{"xpm", "an XPM picture", SaveAsPng},
    Text{"text", "text, not a picture", ""};

} // namespace

const OtherKind* OtherKindOfBytes(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, "\xFF\xD8\xFF")) return &Jpeg;
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return &Gif;
    // "BM", then the DIB header's own length at 14, one of the lengths its versions have.
    if (StartsWith(bytes, "BM") && bytes.size() >= 18) {
        const std::uint32_t header = Little32(bytes, 14);
        if (header == 12 || header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
            header == 124)
            return &Bmp;
    }
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return &WebP;
    // The byte order, then 42 in it: a zero byte within, so the length is given.
    if (StartsWith(bytes, std::string_view("II*\0", 4)) || StartsWith(bytes, std::string_view("MM\0*", 4)))
        return &Tiff;
    if (!LooksLikeText(bytes)) return nullptr;
    // Markup and XPM, past a byte-order mark and blank space.
    std::size_t at = StartsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() &&
           (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r'))
        ++at;
    if (StartsWith(bytes, "/* XPM */", at) || StartsWith(bytes, "! XPM2", at)) return &Xpm;
    if (StartsWith(bytes, "<svg", at)) return &Svg;
    if (StartsWith(bytes, "<?xml", at) || StartsWith(bytes, "<!", at)) {
        // An SVG says so before its drawing starts.
        const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                    std::min<std::size_t>(bytes.size(), 1024));
        return head.find("<svg") != std::string_view::npos ? &Svg : &Xml;
    }
    return &Text;
}
