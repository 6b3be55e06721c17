// The icons ktpico writes are read as the same picture by other readers of the icon format.
#include "ktpico_run.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace ktpico_test;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;
using testing_support::WriteText;

namespace {

// Row 0 begins with the indices 0 to 15 in order, so the picture holds the whole palette whatever
// RandomGrid(31) returns.
PixelGrid AllColours() {
    PixelGrid grid = RandomGrid(31);
    for (int i = 0; i < 16; ++i) grid[0][i] = static_cast<std::uint8_t>(i);
    return grid;
}

TEST(KtpicoClients, IcotoolListsOne32By32FourBitIcon) {
    TempDir dir;
    WriteBytes(dir / "p.ktp", PackImageFile(AllColours()));
    ASSERT_EQ(Ktpico({"to-ico", "p.ktp"}, dir.path).exitCode, 0);
    const auto r = RunProcess({"/usr/bin/icotool", "-l", (dir / "p.ico").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    // One line of the listing stands for one image, so a second entry in the icon would fail here.
    ASSERT_EQ(lines.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find("--icon"), std::string::npos) << lines[0];
    // The space after the number is part of the match: without it, a listing with --width=320
    // would pass too.
    EXPECT_NE(lines[0].find("--width=32 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--height=32 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--bit-depth=4 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--palette-size=16"), std::string::npos) << lines[0];
}

TEST(KtpicoClients, PillowDecodesTheIconToItsPaletteColours) {
    TempDir dir;
    const PixelGrid grid = AllColours();
    WriteText(dir / "g.txt", GridText(grid));
    ASSERT_EQ(Ktpico({"from-text", "g.txt", "-o", "p.ico"}, dir.path).exitCode, 0);
    // The script prints a header line, then 32 rows of 32 pixels as RRGGBBAA in hex, top row
    // first.
    const char* script = "import sys\n"
                         "from PIL import Image\n"
                         "im = Image.open(sys.argv[1])\n"
                         "print(im.format, im.size[0], im.size[1])\n"
                         "im = im.convert('RGBA')\n"
                         "for y in range(32):\n"
                         "    print(' '.join('%02X%02X%02X%02X' % im.getpixel((x, y)) for x in range(32)))\n";
    const auto r = RunProcess({"/usr/bin/python3", "-c", script, (dir / "p.ico").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 33u) << r.out;
    EXPECT_EQ(lines[0], "ICO 32 32");
    for (int y = 0; y < 32; ++y) {
        std::string expected;
        for (int x = 0; x < 32; ++x) {
            char cell[16];
            // A cell is an optional space, six digits of colour and the alpha FF, so a palette
            // value of 0xFF5555 at x = 0 gives "FF5555FF". A pixel that the icon's mask made
            // transparent would differ in its last two digits.
            std::snprintf(cell, sizeof cell, "%s%06X%s", x ? " " : "", IconPaletteRgb[grid[y][x]], "FF");
            expected += cell;
        }
        EXPECT_EQ(lines[static_cast<std::size_t>(y) + 1], expected) << "row " << y;
    }
}

} // namespace
