// PNG out: previews and thumbnails in the colours the programs show.
#include "formats/colours.h"
#include "icon_fixture.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::LoadShot;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Checks the PNG in three steps: its size, its first 16 palette entries against colours, then each
// pixel's palette index against the grid. Indexes are compared, not colours, so a picture that
// looks right but numbers its colours differently fails. The function returns void because the
// ASSERT macros need it; a failed one leaves only this function, and the calling test goes on.
void ExpectPicture(const std::filesystem::path& png, const PixelGrid& grid, int side,
                   const ColourTable& colours) {
    const auto shot = LoadShot(png);
    ASSERT_EQ(shot.width, side);
    ASSERT_EQ(shot.height, side);
    // The loop below reads 48 palette bytes, so a shorter palette has to stop here.
    ASSERT_GE(shot.rgb.size(), 16u * 3);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ((Rgb{shot.rgb[3 * i], shot.rgb[3 * i + 1], shot.rgb[3 * i + 2]}), colours[i])
            << "entry " << i;
    // Integer division finds the source pixel for enlarged and reduced pictures alike: at side
    // 160, x = 159 gives 159 * 32 / 160 = 31; at side 16, x = 1 gives 2, so every second pixel is
    // taken.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(shot.At(x, y), grid[y * GridSize / side][x * GridSize / side]) << x << "," << y;
}

TEST(KtpicoPng, ToPngWritesIndexedPicturesInTheirOwnColoursAtAnyScale) {
    TempDir dir;
    WriteBytes(dir / "P.KTP", PackImageFile(RandomGrid(1)));
    WriteBytes(dir / "q.ico", IconBytes(RandomGrid(2)));
    const auto r = Ktpico({"to-png", "P.KTP", "q.ico"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The output's extension follows the case of the input's: P.KTP gives P.PNG, q.ico gives
    // q.png.
    ExpectPicture(dir / "P.PNG", RandomGrid(1), 32, ScreenColours);
    ExpectPicture(dir / "q.png", RandomGrid(2), 32, IconPaletteColours);
    // Writes over the P.PNG of the first run; 32 * 5 = 160 pixels a side.
    ASSERT_EQ(Ktpico({"to-png", "--scale", "5", "P.KTP"}, dir.path).exitCode, 0);
    ExpectPicture(dir / "P.PNG", RandomGrid(1), 160, ScreenColours);
}

TEST(KtpicoPng, ToPngOfStandardInputWritesStandardOutput) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(3)));
    // A shell is needed for the redirections, and its exit code is that of ktpico, the last
    // command it runs.
    const auto r =
        RunProcess({"/bin/sh", "-c", std::string(KTPICO_PATH) + " to-png - < p.ktp > out.png"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    ExpectPicture(dir / "out.png", RandomGrid(3), 32, ScreenColours);
}

// As a file manager runs it: the input's name says nothing, the size is the largest side allowed.
TEST(KtpicoPng, ThumbnailsFitTheSizeByAWholeFactorInScreenColours) {
    TempDir dir;
    WriteBytes(dir / "picture", PackImageFile(RandomGrid(4)));
    WriteBytes(dir / "icon-file", IconBytes(RandomGrid(5)));
    // The side is the largest multiple of 32 that fits: 100 / 32 = 3, so 96. A size of 16 is below
    // one whole picture, which is then halved.
    const struct {
        std::string input;
        std::string size;
        int side;
        unsigned seed;
    } cases[] = {{"picture", "128", 128, 4},
                 {"picture", "100", 96, 4},
                 {"icon-file", "256", 256, 5},
                 {"icon-file", "32", 32, 5},
                 {"picture", "16", 16, 4}};
    for (const auto& c : cases) {
        const auto r = Ktpico({"thumbnail", "-s", c.size, c.input, "thumb.png"}, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Icons too are expected in the screen's colours here, where to-png gives them the icon
        // palette's.
        ExpectPicture(dir / "thumb.png", RandomGrid(c.seed), c.side, ScreenColours);
    }
    const auto bad = Ktpico({"thumbnail", "-s", "128", "missing", "none.png"}, dir.path);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("missing: not found"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

} // namespace

namespace {

// An icon's or a cursor's colours are the icon palette's, whose light colours are of 00 and FF only;
// an image file's are the screen's, whose light ones are of 55 and FF. Each written out here.
TEST(KtpicoPng, ToPngShowsIconsAndCursorsInTheIconPaletteAndImageFilesInTheScreens) {
    const std::vector<Rgb> iconPalette = {
        {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
        {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF}};
    // Three light colours, which differ between the two palettes, and dark red, which is the same
    // in both.
    const struct {
        std::uint32_t colour;
        Rgb icon, screen;
    } colours[] = {{9, {0x00, 0x00, 0xFF}, {0x55, 0x55, 0xFF}},
                   {10, {0x00, 0xFF, 0x00}, {0x55, 0xFF, 0x55}},
                   {14, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0x55}},
                   {4, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0x00}}};
    for (const auto& c : colours) {
        TempDir dir;
        PixelGrid grid{};
        for (auto& row : grid) row.fill(static_cast<std::uint8_t>(c.colour));
        const icon_fixture::Entry entry{.palette = iconPalette,
                                        .pixels = std::vector<std::uint32_t>(1024, c.colour)};
        // The first argument is the file's type: 2 for a cursor, 1 for an icon.
        WriteBytes(dir / "A.CUR", icon_fixture::IconFile(2, {entry}));
        WriteBytes(dir / "B.ICO", icon_fixture::IconFile(1, {entry}));
        WriteBytes(dir / "C.KTP", PackImageFile(grid));
        const auto r = Ktpico({"to-png", "A.CUR", "B.ICO", "C.KTP"}, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const auto& [name, expected] :
             {std::pair{"A.PNG", c.icon}, std::pair{"B.PNG", c.icon}, std::pair{"C.PNG", c.screen}}) {
            const auto shot = LoadShot(dir / name);
            ASSERT_EQ(shot.width, 32) << name;
            // Any pixel would do, as the picture is all one colour. Its index is looked up in the
            // PNG's own palette, so this test checks the colour shown and not its number.
            const std::size_t at = 3 * static_cast<std::size_t>(shot.At(5, 7));
            ASSERT_LT(at + 2, shot.rgb.size()) << name;
            EXPECT_EQ((Rgb{shot.rgb[at], shot.rgb[at + 1], shot.rgb[at + 2]}), expected)
                << name << " colour " << c.colour;
        }
    }
}

} // namespace
