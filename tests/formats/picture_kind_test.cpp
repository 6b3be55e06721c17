// What a file is from its first bytes: a PNG by its eight-byte signature, an icon or cursor by a
// directory of type 1 or 2 with at least one entry, and anything else an image file.
#include "formats/picture_bytes.h"
#include "formats/picture_kind.h"
#include "formats/png_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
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
