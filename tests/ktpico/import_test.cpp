// What a file dropped on the page becomes, from ktpico's library: the programs' own files kept as they
// are, any other picture made into an image file and an icon of its colours, the rest refused with why;
// and the preview, only of the programs' own files.
#include "formats/colours.h"
#include "formats/grid_png.h"
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"
#include "ktpico/import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

PixelGrid Filled(std::uint8_t colour) {
    PixelGrid grid{};
    for (auto& row : grid) row.fill(colour);
    return grid;
}

Bytes Icon(const PixelGrid& grid) {
    const auto icon = EncodeIcon(grid);
    return {icon.begin(), icon.end()};
}

TEST(KtpicoImport, TheProgramsOwnFilesAreKeptAsTheyAre) {
    PixelGrid grid = Filled(3);
    grid[0][0] = 12;
    const Imported image = ImportBytes(PackImageFile(grid));
    EXPECT_EQ(image.outcome, ImportOutcome::StoredImage);
    EXPECT_EQ(image.note, "an image file");
    EXPECT_TRUE(image.image.empty() && image.icon.empty());
    const Imported icon = ImportBytes(Icon(grid));
    EXPECT_EQ(icon.outcome, ImportOutcome::StoredIcon);
    EXPECT_EQ(icon.note, "an icon of our own layout");
    EXPECT_TRUE(icon.image.empty() && icon.icon.empty());
}

// An icon of the 766-byte layout with another palette is no file of the programs: they would show its
// indices in their own colours. It is converted as ktpico converts it, by its palette's colours.
TEST(KtpicoImport, AnIconOfOurLayoutWithAnotherPaletteIsConvertedByItsColours) {
    Bytes icon = Icon(Filled(1));
    // Palette entries 1 and 4 (blue, dark red: B, G, R, 0 from offset 62) change places.
    for (int k = 0; k < 4; ++k) std::swap(icon[62 + 4 + k], icon[62 + 16 + k]);
    const Imported result = ImportBytes(icon);
    EXPECT_EQ(result.outcome, ImportOutcome::Converted);
    EXPECT_EQ(result.note, "an icon");
    // Every pixel is palette entry 1, now dark red: screen colour 4.
    EXPECT_EQ(result.image, PackImageFile(Filled(4)));
    EXPECT_EQ(result.icon, Icon(Filled(4)));
}

TEST(KtpicoImport, AnIconOfOurLayoutWithASeeThroughPixelIsConvertedWithItBlack) {
    Bytes icon = Icon(Filled(2));
    // The mask's first byte is the bottom row's left eight pixels, the leftmost in its high bit.
    icon[IconHeaderBytes + IconPixelBytes] = 0x80;
    const Imported result = ImportBytes(icon);
    EXPECT_EQ(result.outcome, ImportOutcome::Converted);
    PixelGrid expected = Filled(2);
    expected[31][0] = 0;
    EXPECT_EQ(result.image, PackImageFile(expected));
}

TEST(KtpicoImport, APngBecomesAnImageFileAndAnIcon) {
    PixelGrid grid = Filled(14);
    grid[5][7] = 1;
    const Imported result = ImportBytes(GridPng(grid, 1, ScreenColours));
    EXPECT_EQ(result.outcome, ImportOutcome::Converted);
    EXPECT_EQ(result.note, "a PNG of 32 x 32");
    EXPECT_EQ(result.image, PackImageFile(grid));
    EXPECT_EQ(result.icon, Icon(grid));
}

TEST(KtpicoImport, WhatIsNoPictureIsRefusedWithWhy) {
    Bytes longImage = PackImageFile(Filled(5));
    longImage.resize(600);
    Bytes tooLarge((32u << 20) + 1);
    const Bytes png = GridPng(Filled(1), 1, ScreenColours);
    std::copy(png.begin(), png.end(), tooLarge.begin());
    const struct {
        Bytes bytes;
        std::string note;
    } cases[] = {
        {longImage, "an image file of 600 bytes, not 518"},
        {tooLarge, "has 33,554,433 bytes: more than a picture (at most 33,554,432)"},
    };
    for (const auto& c : cases) {
        const Imported result = ImportBytes(c.bytes);
        EXPECT_EQ(result.outcome, ImportOutcome::Refused) << c.note;
        EXPECT_EQ(result.note, c.note);
        EXPECT_TRUE(result.image.empty() && result.icon.empty()) << c.note;
    }
    // The largest file taken is a picture's whole limit.
    Bytes atLimit(32u << 20);
    std::copy(png.begin(), png.end(), atLimit.begin());
    EXPECT_EQ(ImportBytes(atLimit).outcome, ImportOutcome::Converted);
}

TEST(KtpicoImport, APreviewIsOfTheProgramsOwnFilesAtAScaleFrom1To64) {
    const Bytes image = PackImageFile(Filled(9));
    const Bytes icon = Icon(Filled(9));
    for (const auto& [scale, side] : {std::pair{1, 32}, {8, 256}, {64, 2048}}) {
        for (const Bytes& file : {image, icon}) {
            const Bytes preview = PreviewPng(file, scale);
            const PngHeader h = ReadPngHeader(preview);
            EXPECT_TRUE(h.ok) << scale;
            EXPECT_EQ(h.width, static_cast<std::uint32_t>(side));
            EXPECT_EQ(h.height, static_cast<std::uint32_t>(side));
        }
    }
    EXPECT_TRUE(PreviewPng(image, 0).empty());
    EXPECT_TRUE(PreviewPng(image, 65).empty());
    EXPECT_TRUE(PreviewPng(GridPng(Filled(9), 1, ScreenColours), 8).empty());
    Bytes foreign = icon;
    foreign[62 + 4] ^= 1; // a palette that is not ours
    EXPECT_TRUE(PreviewPng(foreign, 8).empty());
    // Each pixel in the colour the programs show: the icon's in its palette (light blue 0000FF), the
    // image file's in the screen's (5555FF).
    const DecodedPicture fromIcon = DecodePng(PreviewPng(icon, 1));
    const DecodedPicture fromImage = DecodePng(PreviewPng(image, 1));
    ASSERT_EQ(fromIcon.error, "");
    ASSERT_EQ(fromImage.error, "");
    const auto at = [](const DecodedPicture& d) {
        return std::array<int, 3>{d.picture.rgba[0], d.picture.rgba[1], d.picture.rgba[2]};
    };
    EXPECT_EQ(at(fromIcon), (std::array<int, 3>{0x00, 0x00, 0xFF}));
    EXPECT_EQ(at(fromImage), (std::array<int, 3>{0x55, 0x55, 0xFF}));
}

} // namespace

namespace {

// The note names a PNG by its width, then its height, as "a PNG of W x H" says everywhere.
TEST(KtpicoImport, APngOfAnotherSizeIsNotedWidthFirst) {
    const struct {
        int width, height;
        const char* note;
    } cases[] = {{64, 32, "a PNG of 64 x 32"}, {32, 64, "a PNG of 32 x 64"}, {48, 48, "a PNG of 48 x 48"}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> indices(static_cast<std::size_t>(c.width) * c.height, 2);
        const Imported result = ImportBytes(EncodeIndexedPng(indices, c.width, c.height, ScreenColours));
        EXPECT_EQ(result.outcome, ImportOutcome::Converted) << c.note;
        EXPECT_EQ(result.note, c.note);
    }
}

} // namespace
