// Icons for today's desktops: every size asked for, read by the outside world's icon readers as the
// picture scaled (pixel by pixel from 32 up, by area below), with the colour asked for transparent; and read
// back by ktpico.
#include "formats/colours.h"
#include "formats/png_codec.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

constexpr int Sizes[] = {16, 24, 32, 48, 64, 256};
constexpr const char* SizeList = "16,24,32,48,64,256";

// Every pixel differs from its neighbours, so that a sample taken one pixel off shows.
PixelGrid Tiles() {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + 5 * y + y / 4) % 16);
    return grid;
}

// The colour of index i in the icon palette.
Rgb IconColour(int i) {
    const std::uint32_t c = IconPaletteRgb[i];
    return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c)};
}

// What a reader should see at (x, y) of the side x side entry; transparent as 0, 0, 0, 0 (readers
// differ in the colour they keep under alpha 0). From 32 up, the source pixel under the centre of that
// pixel. Below, the mean of the source area it covers (each source pixel weighed by the part of it
// inside), mapped to the nearest palette colour as people see colours; transparent when more than half
// of the area is, the mean then of the opaque part.
std::array<std::uint8_t, 4> ExpectedAt(const PixelGrid& grid, int side, int x, int y, int transparent) {
    Rgb c{};
    if (side >= GridSize) {
        const auto source = [side](int v) {
            return static_cast<int>(std::floor((v + 0.5) * GridSize / side));
        };
        const int colour = grid[source(y)][source(x)];
        if (colour == transparent) return {0, 0, 0, 0};
        c = IconColour(colour);
    } else {
        const double scale = static_cast<double>(GridSize) / side;
        auto part = [scale](int o, int s) {
            return std::max(0.0, std::min((o + 1) * scale, s + 1.0) - std::max(o * scale, double(s)));
        };
        double sum[3] = {0, 0, 0}, opaque = 0, clear = 0;
        for (int sy = 0; sy < GridSize; ++sy)
            for (int sx = 0; sx < GridSize; ++sx) {
                const double w = part(y, sy) * part(x, sx);
                if (w == 0) continue;
                if (grid[sy][sx] == transparent) {
                    clear += w;
                    continue;
                }
                const Rgb s = IconColour(grid[sy][sx]);
                opaque += w;
                sum[0] += w * s.r;
                sum[1] += w * s.g;
                sum[2] += w * s.b;
            }
        if (clear > opaque) return {0, 0, 0, 0};
        const auto mean = [opaque](double v) { return static_cast<std::uint8_t>(std::lround(v / opaque)); };
        const Rgb want{mean(sum[0]), mean(sum[1]), mean(sum[2])};
        double best = INFINITY;
        for (int i = 0; i < 16; ++i)
            if (i != transparent && ColourDifference(want, IconColour(i)) < best) {
                best = ColourDifference(want, IconColour(i));
                c = IconColour(i);
            }
    }
    return {c.r, c.g, c.b, 255};
}

// The first pixel of a side x side picture of red, green, blue, alpha that differs from what is
// expected, as a message; empty when none does.
std::string FirstDifference(const PixelGrid& grid, int side, std::span<const std::uint8_t> rgba,
                            int transparent) {
    if (rgba.size() != static_cast<std::size_t>(side) * side * 4)
        return std::to_string(rgba.size()) + " bytes for " + std::to_string(side) + " x " +
               std::to_string(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * side + x) * 4];
            std::array<std::uint8_t, 4> seen{p[0], p[1], p[2], p[3]};
            if (seen[3] == 0) seen = {0, 0, 0, 0};
            const auto expected = ExpectedAt(grid, side, x, y, transparent);
            if (seen != expected) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %02X%02X%02X%02X, expected %02X%02X%02X%02X", x,
                              y, seen[0], seen[1], seen[2], seen[3], expected[0], expected[1], expected[2],
                              expected[3]);
                return text;
            }
        }
    return {};
}

std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Each entry of the icon as Pillow reads it, by size.
std::map<int, std::vector<std::uint8_t>> PillowEntries(const std::filesystem::path& ico) {
    const char* script = "import sys\n"
                         "from PIL import Image\n"
                         "im = Image.open(sys.argv[1])\n"
                         "for w, h in sorted(im.ico.sizes()):\n"
                         "    e = im.ico.getimage((w, h)).convert('RGBA')\n"
                         "    print(w, h, e.tobytes().hex())\n";
    const auto r = RunProcess({"/usr/bin/python3", "-c", script, ico.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<int, std::vector<std::uint8_t>> entries;
    std::istringstream in(r.out);
    for (int w = 0, h = 0; in >> w >> h;) {
        std::string hex;
        in >> hex;
        EXPECT_EQ(w, h);
        entries[w] = Hex(hex);
    }
    return entries;
}

// Each entry as ImageMagick reads it, in the order of the file.
std::map<int, std::vector<std::uint8_t>> MagickEntries(const std::filesystem::path& ico) {
    std::map<int, std::vector<std::uint8_t>> entries;
    const auto list = RunProcess({"/usr/bin/identify", "-format", "%w %h\\n", ico.string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::istringstream in(list.out);
    int index = 0;
    for (int w = 0, h = 0; in >> w >> h; ++index) {
        EXPECT_EQ(w, h);
        const auto raw = ico.parent_path() / ("magick" + std::to_string(index) + ".rgba");
        const auto r = RunProcess({"/usr/bin/convert", ico.string() + "[" + std::to_string(index) + "]",
                                   "-depth", "8", "rgba:" + raw.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        entries[w] = ReadBytes(raw);
    }
    return entries;
}

// Each entry as icotool lists and extracts it (as PNGs, decoded here by libpng).
std::map<int, std::vector<std::uint8_t>> IcotoolEntries(const std::filesystem::path& ico) {
    std::map<int, std::vector<std::uint8_t>> entries;
    const auto list = RunProcess({"/usr/bin/icotool", "-l", ico.string()});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    std::vector<int> listed;
    for (const auto& line : Lines(list.out)) {
        int index = 0, w = 0, h = 0, depth = 0;
        EXPECT_EQ(std::sscanf(line.c_str(), "--icon --index=%d --width=%d --height=%d --bit-depth=%d", &index,
                              &w, &h, &depth),
                  4)
            << line;
        EXPECT_EQ(w, h);
        EXPECT_EQ(depth, 32) << line;
        listed.push_back(w);
    }
    const auto out = ico.parent_path() / "extracted";
    std::filesystem::create_directory(out);
    const auto x = RunProcess({"/usr/bin/icotool", "-x", "-o", out.string(), ico.string()});
    EXPECT_EQ(x.exitCode, 0) << x.err;
    for (const auto& e : std::filesystem::directory_iterator(out)) {
        const DecodedPicture png = DecodePng(ReadBytes(e.path()));
        EXPECT_EQ(png.error, "") << e.path();
        EXPECT_EQ(png.picture.width, png.picture.height) << e.path();
        entries[png.picture.width] = png.picture.rgba;
    }
    EXPECT_EQ(listed.size(), entries.size()) << list.out;
    return entries;
}

using Reader = std::map<int, std::vector<std::uint8_t>> (*)(const std::filesystem::path&);
const struct {
    const char* name;
    Reader read;
} Readers[] = {{"Pillow", PillowEntries}, {"ImageMagick", MagickEntries}, {"icotool", IcotoolEntries}};

TEST(KtpicoSizedIcon, EveryReaderFindsEverySizeAsThePictureScaled) {
    TempDir dir;
    WriteBytes(dir / "T.KTP", PackImageFile(Tiles()));
    // Without transparency (every pixel opaque) and with colour 5 see-through.
    for (const int transparent : {-1, 5}) {
        std::vector<std::string> args = {"to-ico", "--sizes", SizeList, "T.KTP"};
        if (transparent >= 0) args.insert(args.begin() + 1, {"--transparent", std::to_string(transparent)});
        const auto r = Ktpico(args, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        for (const auto& reader : Readers) {
            const auto entries = reader.read(dir / "T.ICO");
            ASSERT_EQ(entries.size(), std::size(Sizes)) << reader.name;
            for (const int side : Sizes) {
                ASSERT_TRUE(entries.contains(side)) << reader.name << " " << side;
                EXPECT_EQ(FirstDifference(Tiles(), side, entries.at(side), transparent), "")
                    << reader.name << ", " << side << " x " << side << ", transparent " << transparent;
            }
        }
    }
}

// The rule worked out by hand for a few pixels: from 32 up, a whole factor repeats each pixel, other
// sizes take the source pixel under the centre of the new one.
TEST(KtpicoSizedIcon, SizesThatAreNoWholeMultipleTakeTheNearestSourcePixel) {
    TempDir dir;
    WriteBytes(dir / "t.ktp", PackImageFile(Tiles()));
    ASSERT_EQ(Ktpico({"to-ico", "--sizes", SizeList, "t.ktp"}, dir.path).exitCode, 0);
    const auto entries = PillowEntries(dir / "t.ico");
    const struct {
        int side, x, y, sourceX, sourceY;
    } cases[] = {
        {48, 1, 0, 1, 0},     // 1.5 * 2/3 = 1
        {48, 2, 0, 1, 0},     // 2.5 * 2/3 = 1.67: the same source pixel twice
        {48, 3, 0, 2, 0},     // 3.5 * 2/3 = 2.33
        {64, 63, 62, 31, 31}, // twice: each source pixel as 2 x 2
        {256, 7, 8, 0, 1},    // eight times
    };
    for (const auto& c : cases) {
        const std::size_t at = (static_cast<std::size_t>(c.y) * c.side + c.x) * 4;
        ASSERT_TRUE(entries.contains(c.side));
        const auto& e = entries.at(c.side);
        const std::uint32_t seen = static_cast<std::uint32_t>(e[at]) << 16 | e[at + 1] << 8 | e[at + 2];
        EXPECT_EQ(seen, IconPaletteRgb[Tiles()[c.sourceY][c.sourceX]])
            << c.side << " x " << c.side << " at (" << c.x << ", " << c.y << ")";
    }
}

// A line one pixel wide, white on black, stays whole in the entries smaller than the picture: every
// row it crosses (every column, for a row of pixels) shows some of it. Taking the pixel under each centre
// missed a line on an even column altogether at 16, and broke a diagonal into pieces at 24. Over a
// see-through ground (black made transparent) the line shows in its own white, opaque, even where it
// covers only half of a new pixel.
TEST(KtpicoSizedIcon, EntriesSmallerThanThePictureKeepThinLines) {
    const struct {
        const char* name;
        bool (*on)(int x, int y);
        bool acrossRows; // the line crosses every row (else every column)
    } lines[] = {
        {"column 4", [](int x, int) { return x == 4; }, true},
        {"row 9", [](int, int y) { return y == 9; }, false},
        {"row 30", [](int, int y) { return y == 30; }, false},
        {"the diagonal up", [](int x, int y) { return x + y == 31; }, true},
        {"the diagonal down", [](int x, int y) { return x == y; }, true},
    };
    for (const auto& line : lines)
        for (const bool clearGround : {false, true}) {
            TempDir dir;
            PixelGrid grid{};
            for (int y = 0; y < GridSize; ++y)
                for (int x = 0; x < GridSize; ++x) grid[y][x] = line.on(x, y) ? 15 : 0;
            WriteBytes(dir / "L.KTP", PackImageFile(grid));
            std::vector<std::string> args = {"to-ico", "--sizes", "16,24,32", "L.KTP"};
            if (clearGround) args.insert(args.begin() + 1, {"--transparent", "0"});
            ASSERT_EQ(Ktpico(args, dir.path).exitCode, 0);
            const auto entries = PillowEntries(dir / "L.ICO");
            for (const int side : {16, 24}) {
                ASSERT_TRUE(entries.contains(side)) << side;
                const auto& e = entries.at(side);
                for (int k = 0; k < side; ++k) {
                    bool lit = false;
                    for (int j = 0; j < side; ++j) {
                        const int x = line.acrossRows ? j : k, y = line.acrossRows ? k : j;
                        const std::uint8_t* p = &e[(static_cast<std::size_t>(y) * side + x) * 4];
                        lit = lit || (clearGround ? p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255
                                                  : p[0] != 0 || p[1] != 0 || p[2] != 0);
                    }
                    EXPECT_TRUE(lit) << line.name << " at " << side << (clearGround ? " over clear" : "")
                                     << ": nothing of it in " << (line.acrossRows ? "row " : "column ") << k;
                }
            }
        }
}

// A favicon in one step: from-png takes --sizes and --transparent as to-ico does, and makes the icon
// to-ico makes of the image file that from-png makes of the same PNG; a line one pixel wide (two in the
// PNG of twice the size, which --fit halves) shows in every row of the 16 x 16 entry.
TEST(KtpicoSizedIcon, FromPngMakesAnIconForTodaysDesktopsInOneStep) {
    TempDir dir;
    RgbaPicture png{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0)};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &png.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
            const bool line = x == 8 || x == 9;
            p[0] = line ? 255 : 0;
            p[1] = line ? 255 : 0;
            p[2] = line ? 255 : (y < 32 ? 170 : 0); // blue above, black below
            p[3] = 255;
        }
    WriteBytes(dir / "logo.png", EncodeRgbaPng(png));
    for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--transparent", "0"}}) {
        std::vector<std::string> oneStep = {"from-png", "logo.png", "--fit",      "--sizes",
                                            "16,32,48", "-o",       "favicon.ico"};
        oneStep.insert(oneStep.end(), extra.begin(), extra.end());
        const auto r = Ktpico(oneStep, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(Ktpico({"from-png", "logo.png", "--fit", "-o", "LOGO.KTP"}, dir.path).exitCode, 0);
        std::vector<std::string> twoSteps = {"to-ico", "--sizes", "16,32,48", "LOGO.KTP"};
        twoSteps.insert(twoSteps.end(), extra.begin(), extra.end());
        ASSERT_EQ(Ktpico(twoSteps, dir.path).exitCode, 0);
        EXPECT_EQ(ReadBytes(dir / "favicon.ico"), ReadBytes(dir / "LOGO.ICO")) << extra.size();
        const auto entries = PillowEntries(dir / "favicon.ico");
        ASSERT_TRUE(entries.contains(16));
        for (int y = 0; y < 16; ++y) {
            const std::uint8_t* p = &entries.at(16)[(static_cast<std::size_t>(y) * 16 + 2) * 4];
            EXPECT_TRUE(p[0] > 0 && p[3] == 255) << "the line at row " << y;
        }
    }
    const auto ktp = Ktpico({"from-png", "logo.png", "--fit", "--sizes", "16", "-o", "LOGO.KTP"}, dir.path);
    EXPECT_EQ(ktp.exitCode, 2);
    EXPECT_EQ(Lines(ktp.err).front(), "ktpico: --sizes makes an icon: the output must end in .ico");
    const auto clear =
        Ktpico({"from-png", "logo.png", "--fit", "--transparent", "0", "-o", "X.ICO"}, dir.path);
    EXPECT_EQ(clear.exitCode, 2);
    EXPECT_EQ(clear.err,
              "ktpico: --transparent needs --sizes or to-png: the 766-byte icon has no transparency\n");
}

TEST(KtpicoSizedIcon, KtpicoReadsItsOwnIconsBackToThePictureTransparentAsColourZero) {
    TempDir dir;
    const PixelGrid grid = Tiles();
    WriteBytes(dir / "t.ktp", PackImageFile(grid));
    PixelGrid cleared = grid;
    for (auto& row : cleared)
        for (auto& v : row) v = v == 5 ? 0 : v;
    const struct {
        std::vector<std::string> options;
        PixelGrid expected;
    } cases[] = {
        {{"--sizes", "16,32,256"}, grid},
        {{"--sizes", "256,48,32", "--transparent", "5"}, cleared},
        {{"--sizes", "64,128"}, grid}, // no 32 x 32 entry: show --fit averages 2 x 2 alike pixels
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"to-ico"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("t.ktp");
        ASSERT_EQ(Ktpico(args, dir.path).exitCode, 0) << c.options[1];
        const auto r = Ktpico({"show", "--fit", "t.ico"}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, GridText(c.expected)) << c.options[1];
    }
}

TEST(KtpicoSizedIcon, ToPngMakesTheColourAskedForTransparent) {
    TempDir dir;
    WriteBytes(dir / "t.ktp", PackImageFile(Tiles()));
    ASSERT_EQ(Ktpico({"to-png", "--transparent", "5", "--scale", "2", "t.ktp"}, dir.path).exitCode, 0);
    const DecodedPicture png = DecodePng(ReadBytes(dir / "t.png"));
    ASSERT_EQ(png.error, "");
    ASSERT_EQ(png.picture.width, 64);
    // An image file is shown in the screen colours: colour 9 light blue 55 55 FF, 5 magenta AA 00 AA.
    int clear = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = &png.picture.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4];
            const int colour = Tiles()[y / 2][x / 2];
            ASSERT_EQ(p[3], colour == 5 ? 0 : 255) << x << "," << y;
            clear += p[3] == 0;
            if (colour == 9) {
                ASSERT_EQ((std::array{p[0], p[1], p[2]}), (std::array<std::uint8_t, 3>{0x55, 0x55, 0xFF}));
            }
        }
    EXPECT_EQ(clear, 64 * 64 / 16); // each row holds every colour twice
}

TEST(KtpicoSizedIcon, SizeListsThatCannotBeAnIconAreRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    WriteBytes(dir / "t.ktp", PackImageFile(Tiles()));
    const struct {
        std::vector<std::string> args;
        const char* why;
    } cases[] = {
        {{"--sizes", "0"}, "no entry has no pixels"},
        {{"--sizes", "15"}, "below the smallest size"},
        {{"--sizes", "257"}, "a directory byte holds at most 256"},
        {{"--sizes", "16,,32"}, "an empty size"},
        {{"--sizes", "16,32,"}, "a trailing comma"},
        {{"--sizes", "32,16,32"}, "a size twice"},
        {{"--sizes", "16;32"}, "not a comma"},
        {{"--sizes", "-16"}, "negative"},
        {{"--sizes"}, "no list"},
        {{"--sizes", "16", "--transparent", "16"}, "no such colour"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"to-ico"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("t.ktp");
        const auto r = Ktpico(args, dir.path);
        EXPECT_EQ(r.exitCode, 2) << c.why;
        EXPECT_NE(r.err.find("ktpico: --"), std::string::npos) << c.why << ": " << r.err;
        EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"t.ktp"}) << c.why;
    }
}

TEST(KtpicoSizedIcon, TransparencyForTheClassicIconIsRefusedWithOneLineNamingTheWays) {
    TempDir dir;
    WriteBytes(dir / "t.ktp", PackImageFile(Tiles()));
    const auto r = Ktpico({"to-ico", "--transparent", "0", "t.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--sizes"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("to-png"), std::string::npos) << r.err;
    EXPECT_EQ(Entries(dir.path), std::vector<std::string>{"t.ktp"});
    // Without either option the icon is the 766-byte one, as it always was.
    ASSERT_EQ(Ktpico({"to-ico", "t.ktp"}, dir.path).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir / "t.ico"), IconBytes(Tiles()));
}

} // namespace

namespace {

// The programs' own 766-byte icon is copied as it is only where the output is that icon; with --sizes
// it is read as its picture, and its icon for today's desktops is the one made of the same picture's
// image file.
TEST(KtpicoSizedIcon, TheProgramsOwnIconWithSizesBecomesTheIconOfItsPicture) {
    TempDir dir;
    const PixelGrid grid = Tiles();
    WriteBytes(dir / "OWN.ICO", IconBytes(grid));
    WriteBytes(dir / "SAME.KTP", PackImageFile(grid));
    std::filesystem::create_directory(dir / "out");
    for (const std::string sizes : {"16,32", "32", "48,256"}) {
        const auto own = Ktpico({"to-ico", "--sizes", sizes, "OWN.ICO", "-o", "out"}, dir.path);
        ASSERT_EQ(own.exitCode, 0) << sizes << own.err;
        const auto same = Ktpico({"to-ico", "--sizes", sizes, "SAME.KTP"}, dir.path);
        ASSERT_EQ(same.exitCode, 0) << sizes << same.err;
        const auto made = ReadBytes(dir / "out/OWN.ICO");
        EXPECT_NE(made.size(), 766u) << sizes;
        EXPECT_EQ(made, ReadBytes(dir / "SAME.ICO")) << sizes;
        const std::size_t count = std::count(sizes.begin(), sizes.end(), ',') + 1;
        ASSERT_GE(made.size(), 6u);
        EXPECT_EQ(made[4] | made[5] << 8, static_cast<int>(count)) << sizes;
    }
    const auto copy = Ktpico({"to-ico", "OWN.ICO", "-o", "out"}, dir.path);
    ASSERT_EQ(copy.exitCode, 0) << copy.err;
    EXPECT_EQ(ReadBytes(dir / "out/OWN.ICO"), IconBytes(grid));
}

} // namespace
