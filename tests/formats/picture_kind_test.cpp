// What a file is from its first bytes: a PNG by its eight-byte signature, an icon or cursor by a
// directory of type 1 or 2 with at least one entry, and anything else an image file.
#include "formats/picture_bytes.h"
#include "formats/picture_kind.h"
#include "formats/png_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

struct KindCase {
    const char* label;
    std::vector<std::uint8_t> bytes;
    PictureKind kind;
};

TEST(PictureKind, FromTheFirstBytes) {
    const KindCase cases[] = {
        {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}, PictureKind::Png},
        {"png signature cut", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, PictureKind::Image},
        {"icon", {0, 0, 1, 0, 1, 0}, PictureKind::Icon},
        {"cursor", {0, 0, 2, 0, 3, 0}, PictureKind::Cursor},
        {"icon of 256 entries", {0, 0, 1, 0, 0, 1}, PictureKind::Icon},
        {"no entries", {0, 0, 1, 0, 0, 0}, PictureKind::Image},
        {"type 3", {0, 0, 3, 0, 1, 0}, PictureKind::Image},
        {"reserved word not 0", {1, 0, 1, 0, 1, 0}, PictureKind::Image},
        {"type's high byte", {0, 0, 1, 1, 1, 0}, PictureKind::Image},
        {"five bytes", {0, 0, 1, 0, 1}, PictureKind::Image},
        {"image file", {31, 0, 31, 0, 0, 0}, PictureKind::Image},
        {"empty", {}, PictureKind::Image},
    };
    for (const KindCase& c : cases) EXPECT_EQ(KindOfBytes(c.bytes), c.kind) << c.label;
}

TEST(PictureKind, NamesSayWhatTheKindIs) {
    EXPECT_EQ(KindName(PictureKind::Image), "an image file");
    EXPECT_EQ(KindName(PictureKind::Icon), "an icon");
    EXPECT_EQ(KindName(PictureKind::Cursor), "a cursor");
    EXPECT_EQ(KindName(PictureKind::Png), "a PNG");
}

// The bytes of a literal, zero bytes within it too (not its closing one).
template <std::size_t N> std::vector<std::uint8_t> Bytes(const char (&text)[N]) {
    return {text, text + N - 1};
}

// The files people drop on a converter by mistake, known by their first bytes, not their names: the
// common picture formats, markup and plain text. Bytes of none of these kinds are named as nothing.
TEST(PictureKind, OtherKindsAreNamedByTheirBytes) {
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* key; // nullptr: none
    } cases[] = {
        {"JPEG", Bytes("\xFF\xD8\xFF\xE0\0\x10JFIF"), "jpeg"},
        {"GIF 89a", Bytes("GIF89a\x20\0\x20\0"), "gif"},
        {"GIF 87a", Bytes("GIF87a\x20\0\x20\0"), "gif"},
        {"BMP, info header of 40", Bytes("BM\x36\x0C\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0 "), "bmp"},
        {"BM with no header length a BMP has", Bytes("BM\x36\x0C\0\0\0\0\0\0\x36\0\0\0\x29\0\0\0\x01"),
         nullptr},
        {"WebP", Bytes("RIFF\x24\0\0\0WEBPVP8 "), "webp"},
        {"RIFF of sound", Bytes("RIFF\x24\0\0\0WAVEfmt "), nullptr},
        {"TIFF, little-endian", Bytes("II*\0\x08\0\0\0"), "tiff"},
        {"TIFF, big-endian", Bytes("MM\0*\0\0\0\x08"), "tiff"},
        // Only the two order marks followed by 42 make a TIFF: text that starts with the marks is text.
        {"text starting MM", Bytes("MMhello world\n"), "text"},
        {"text starting II", Bytes("II is two\n"), "text"},
        {"MM, a zero and no 42", Bytes("MM\0+\0\0\0\x08"), nullptr},
        {"II and 42 in the other order", Bytes("II\0*\x08\0\0\0"), nullptr},
        {"SVG", Bytes("<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"), "svg"},
        {"SVG after a declaration", Bytes("<?xml version=\"1.0\"?>\n<svg width=\"32\"/>\n"), "svg"},
        {"SVG with a byte-order mark", Bytes("\xEF\xBB\xBF  <svg/>"), "svg"},
        {"XML", Bytes("<?xml version=\"1.0\"?>\n<list/>\n"), "xml"},
        {"XPM", Bytes("/* XPM */\nstatic char *x[] = {\n\"32 32 2 1\",\n"), "xpm"},
        {"text", Bytes("hello\n"), "text"},
        {"text with tabs and UTF-8", Bytes("a\tb\r\n\xC3\xA9\n"), "text"},
        {"a control byte", Bytes("hello\x01"), nullptr},
        {"an image file's size words", {31, 0, 31, 0, 0xFF, 0xFF}, nullptr},
        {"empty", {}, nullptr},
    };
    for (const auto& c : cases) {
        const OtherKind* kind = OtherKindOfBytes(c.bytes);
        EXPECT_STREQ(kind ? kind->key : nullptr, c.key) << c.label;
    }
}

// A file that is no picture read here gets a plain answer: what it is and what is read instead, with
// no word of size words that only an image file has. Those are named only where the bytes could be an
// image file, one of a region of the screen (at most 640 x 480).
TEST(PictureBytes, AFileThatIsNoPictureIsNamedWithoutSizeWords) {
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"JPEG", Bytes("\xFF\xD8\xFF\xE0\0\x10JFIF"),
         "this is a JPEG; only PNGs, icons, cursors and image files (.ktp) are read: save it as a PNG first"},
        {"XPM", Bytes("/* XPM */\n"),
         "this is an XPM picture; only PNGs, icons, cursors and image files (.ktp) are read: save it as a "
         "PNG "
         "first"},
        {"SVG", Bytes("<svg/>"),
         "this is an SVG drawing; only PNGs, icons, cursors and image files (.ktp) are read: export it as a "
         "PNG first"},
        {"text", Bytes("hello"),
         "this is text, not a picture; only PNGs, icons, cursors and image files (.ktp) are read"},
        {"size words past the screen",
         {0x80, 0x02, 0x10, 0x00, 0x01, 0x02},
         "not a picture: only PNGs, icons, cursors and image files (.ktp) are read"},
        {"an image file of 16 x 16",
         {15, 0, 15, 0, 1, 2},
         "not an icon, cursor or PNG; as an image file, not 32 x 32: its size words give 16 x 16"},
        {"the screen's width",
         {0x7F, 0x02, 0x00, 0x00, 1},
         "not an icon, cursor or PNG; as an image file, not 32 x 32: its size words give 640 x 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(GridOfAnyBytes(c.bytes, {}).error, c.error) << c.label;
}

// Bytes that are no picture say what they were tried as; an image file of 32 x 32 size words that is
// long enough is one, whatever follows.
TEST(PictureBytes, AnyBytesTriedAsEveryKind) {
    std::vector<std::uint8_t> image(518, 0);
    image[0] = image[2] = 31;
    for (std::size_t i = 4; i < 516; ++i) image[i] = 0xFF; // every plane set: colour 15
    const LoadedPicture white = GridOfAnyBytes(image, {});
    ASSERT_EQ(white.error, "");
    EXPECT_EQ(white.kind, PictureKind::Image);
    EXPECT_EQ(white.grid[0][0], 15);
    EXPECT_EQ(white.grid[31][31], 15);
    image.resize(515);
    EXPECT_EQ(GridOfAnyBytes(image, {}).error.rfind("not an icon, cursor or PNG; as an image file, ", 0), 0u);
    const std::vector<std::uint8_t> broken{0, 0, 1, 0, 1, 0};
    const LoadedPicture icon = GridOfAnyBytes(broken, {});
    EXPECT_EQ(icon.kind, PictureKind::Icon);
    EXPECT_NE(icon.error, "");
}

// A PNG is taken as it stands only at 32 x 32: one side off is as much another size as both; --fit
// scales any of them (white stays white, colour 15).
TEST(PictureBytes, APngOfAnotherSizeIsTakenOnlyWithFit) {
    const struct {
        int width, height;
        const char* error;
    } cases[] = {
        {32, 32, ""},
        {32, 20, "a PNG of 32 x 20; not 32 x 32; --fit scales it"},
        {20, 32, "a PNG of 20 x 32; not 32 x 32; --fit scales it"},
        {31, 33, "a PNG of 31 x 33; not 32 x 32; --fit scales it"},
        {64, 64, "a PNG of 64 x 64; not 32 x 32; --fit scales it"},
    };
    for (const auto& c : cases) {
        const RgbaPicture white{
            c.width, c.height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(c.width) * c.height * 4, 0xFF)};
        const auto png = EncodeRgbaPng(white);
        const LoadedPicture asIs = GridOfPngBytes(png, {});
        EXPECT_EQ(asIs.error, c.error) << c.width << " x " << c.height;
        const LoadedPicture fitted = GridOfPngBytes(png, {.fit = true});
        ASSERT_EQ(fitted.error, "") << c.width << " x " << c.height;
        EXPECT_EQ(fitted.grid[0][0], 15);
        EXPECT_EQ(fitted.grid[31][31], 15);
    }
}

} // namespace
