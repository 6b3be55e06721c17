// PNG out: previews and thumbnails in the colours the programs show.
#include "formats/colours.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::LoadShot;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

void ExpectPicture(const std::filesystem::path& png, const PixelGrid& grid, int side,
                   const ColourTable& colours) {
    const auto shot = LoadShot(png);
    ASSERT_EQ(shot.width, side);
    ASSERT_EQ(shot.height, side);
    ASSERT_GE(shot.rgb.size(), 16u * 3);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ((Rgb{shot.rgb[3 * i], shot.rgb[3 * i + 1], shot.rgb[3 * i + 2]}), colours[i])
            << "entry " << i;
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
    ExpectPicture(dir / "P.PNG", RandomGrid(1), 32, ScreenColours);
    ExpectPicture(dir / "q.png", RandomGrid(2), 32, IconPaletteColours);
    ASSERT_EQ(Ktpico({"to-png", "--scale", "5", "P.KTP"}, dir.path).exitCode, 0);
    ExpectPicture(dir / "P.PNG", RandomGrid(1), 160, ScreenColours);
}

TEST(KtpicoPng, ToPngOfStandardInputWritesStandardOutput) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(RandomGrid(3)));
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
        ExpectPicture(dir / "thumb.png", RandomGrid(c.seed), c.side, ScreenColours);
    }
    const auto bad = Ktpico({"thumbnail", "-s", "128", "missing", "none.png"}, dir.path);
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("missing: not found"), std::string::npos) << bad.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

} // namespace
