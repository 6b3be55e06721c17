// Icons and cursors of the outside world, made here by real tools and by a small writer from known
// pictures, become the image files of the colours a person sees.
#include "formats/png_codec.h"
#include "icon_fixture.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::RunProcess;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A picture with every colour, so that a palette in another order shows.
PixelGrid KnownGrid() {
    PixelGrid grid = RandomGrid(77);
    for (int i = 0; i < 16; ++i) grid[0][i] = static_cast<std::uint8_t>(i);
    return grid;
}

void WritePng(const std::filesystem::path& file, const PixelGrid& grid, const ColourTable& colours,
              int scale = 1) {
    const int side = GridSize * scale;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indices[static_cast<std::size_t>(y) * side + x] = grid[y / scale][x / scale];
    WriteBytes(file, EncodeIndexedPng(indices, side, side, colours));
}

void RunTool(const std::vector<std::string>& command, const std::filesystem::path& cwd) {
    const auto r = RunProcess(command, cwd);
    ASSERT_EQ(r.exitCode, 0) << command[0] << ": " << r.err;
}

std::vector<std::uint8_t> ToKtp(const std::string& name, const std::filesystem::path& cwd,
                                std::vector<std::string> options = {}) {
    std::vector<std::string> args{"to-ktp", name};
    args.insert(args.end(), options.begin(), options.end());
    const auto r = Ktpico(args, cwd);
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    const std::string out = OutputPathFor(name);
    return std::filesystem::exists(cwd / out) ? ReadBytes(cwd / out) : std::vector<std::uint8_t>{};
}

TEST(KtpicoIcons, IconsOfRealToolsConvertToTheKnownColours) {
    TempDir dir;
    const PixelGrid grid = KnownGrid();
    // In the icon palette's colours, and in the screen's (which are matched as the nearest).
    WritePng(dir / "icon.png", grid, IconPaletteColours);
    WritePng(dir / "screen.png", grid, ScreenColours);
    WritePng(dir / "s16.png", RandomGrid(1), IconPaletteColours); // 32 x 32; scaled below
    RunTool({"/usr/bin/convert", "s16.png", "-scale", "16x16", "small.png"}, dir.path);
    RunTool({"/usr/bin/convert", "icon.png", "-scale", "48x48", "large.png"}, dir.path);
    RunTool({"/usr/bin/icotool", "-c", "-b", "4", "-o", "four.ico", "icon.png"}, dir.path);
    RunTool({"/usr/bin/icotool", "-c", "-b", "32", "-o", "deep.ico", "icon.png"}, dir.path);
    RunTool({"/usr/bin/icotool", "-c", "-o", "three.ico", "small.png", "icon.png", "large.png"}, dir.path);
    RunTool({"/usr/bin/convert", "screen.png", "magick.ico"}, dir.path);
    RunTool({"/usr/bin/python3", "-c",
             "from PIL import Image\n"
             "Image.open('screen.png').convert('RGBA').save('pillow.ico', sizes=[(16, 16), (32, 32), (48, "
             "48)])\n"},
            dir.path);
    for (const char* name : {"four.ico", "deep.ico", "three.ico", "magick.ico", "pillow.ico"})
        EXPECT_EQ(ToKtp(name, dir.path), PackImageFile(grid)) << name;
    // Pillow writes PNG entries: the reader takes them from libpng.
    const auto info = Ktpico({"info", "pillow.ico"}, dir.path);
    EXPECT_NE(info.out.find("32 x 32 32-bit PNG"), std::string::npos) << info.out;
}

// Icons of the classic tools carry their palette, in its own order: each of its 16 colours becomes the
// screen colour of the same role (its dark red is our red, its olive our brown), written out here.
TEST(KtpicoIcons, TheClassicPaletteMapsRoleForRoleAndOursInAnyOrderExactly) {
    const struct {
        Rgb classic;
        std::uint8_t ours;
        const char* role;
    } roles[16] = {
        {{0x00, 0x00, 0x00}, 0, "black"},
        {{0x80, 0x00, 0x00}, 4, "dark red"},
        {{0x00, 0x80, 0x00}, 2, "dark green"},
        {{0x80, 0x80, 0x00}, 6, "olive: brown"},
        {{0x00, 0x00, 0x80}, 1, "dark blue"},
        {{0x80, 0x00, 0x80}, 5, "purple: magenta"},
        {{0x00, 0x80, 0x80}, 3, "teal: cyan"},
        {{0xC0, 0xC0, 0xC0}, 7, "light grey"},
        {{0x80, 0x80, 0x80}, 8, "dark grey"},
        {{0xFF, 0x00, 0x00}, 12, "red: light red"},
        {{0x00, 0xFF, 0x00}, 10, "lime: light green"},
        {{0xFF, 0xFF, 0x00}, 14, "yellow"},
        {{0x00, 0x00, 0xFF}, 9, "blue: light blue"},
        {{0xFF, 0x00, 0xFF}, 13, "fuchsia: light magenta"},
        {{0x00, 0xFF, 0xFF}, 11, "aqua: light cyan"},
        {{0xFF, 0xFF, 0xFF}, 15, "white"},
    };
    TempDir dir;
    icon_fixture::Entry classic{.palette = {}};
    for (const auto& r : roles) classic.palette.push_back(r.classic);
    icon_fixture::Entry shuffled{.palette = {}};
    const std::uint8_t order[16] = {7, 3, 15, 0, 9, 12, 1, 4, 14, 2, 11, 6, 13, 5, 10, 8};
    for (const std::uint8_t i : order) shuffled.palette.push_back(IconPaletteColours[i]);
    PixelGrid expectClassic{}, expectShuffled{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const auto k = static_cast<std::uint8_t>((x + 3 * y) % 16);
            classic.pixels.push_back(k);
            shuffled.pixels.push_back(k);
            expectClassic[y][x] = roles[k].ours;
            expectShuffled[y][x] = order[k];
        }
    WriteBytes(dir / "classic.ico", icon_fixture::IconFile(1, {classic}));
    WriteBytes(dir / "shuffled.ico", icon_fixture::IconFile(1, {shuffled}));
    const auto got = ToKtp("classic.ico", dir.path);
    EXPECT_EQ(got, PackImageFile(expectClassic));
    // Role by role, so that a wrong one is named.
    const auto shown = Ktpico({"show", "classic.ico"}, dir.path);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(shown.out.substr(static_cast<std::size_t>(k), 1),
                  std::string(1, "0123456789ABCDEF"[roles[k].ours]))
            << roles[k].role;
    EXPECT_EQ(ToKtp("shuffled.ico", dir.path), PackImageFile(expectShuffled));
}

// A 1-bit cursor with a mask: transparent pixels are colour 0 whatever the bitmap holds under them.
TEST(KtpicoIcons, ACursorWithAMaskConverts) {
    TempDir dir;
    icon_fixture::Entry e{.bits = 1, .palette = {{0, 0, 0}, {0xFF, 0xFF, 0xFF}}};
    PixelGrid expected{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const bool white = x < y, hidden = x >= 24;
            e.pixels.push_back(white ? 1 : 0);
            e.transparent.push_back(hidden);
            expected[y][x] = white && !hidden ? 15 : 0;
        }
    WriteBytes(dir / "arrow.cur", icon_fixture::IconFile(2, {e}));
    EXPECT_EQ(ToKtp("arrow.cur", dir.path), PackImageFile(expected));
    // show goes by the bytes, not by a .ico name.
    const auto r = Ktpico({"show", "arrow.cur"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, GridText(expected));
}

// Alpha 0 is colour 0; a partial alpha is blended over black before the nearest colour is taken.
TEST(KtpicoIcons, AlphaIsBlendedOverBlack) {
    TempDir dir;
    const struct {
        std::uint32_t argb;
        std::uint8_t index;
    } cases[] = {{0xFFFFFFFF, 15}, {0x00FFFFFF, 0},  {0x00FF0000, 0}, {0xAAFFFFFF, 7},
                 {0x55FFFFFF, 8},  {0xFFFF5555, 12}, {0xFF5555FF, 9}};
    icon_fixture::Entry e{.bits = 32};
    PixelGrid expected{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const auto& c = cases[static_cast<std::size_t>(x + y) % std::size(cases)];
            e.pixels.push_back(c.argb);
            expected[y][x] = c.index;
        }
    WriteBytes(dir / "alpha.ico", icon_fixture::IconFile(1, {e}));
    EXPECT_EQ(ToKtp("alpha.ico", dir.path), PackImageFile(expected));
}

TEST(KtpicoIcons, WithoutA32By32ImageTheRefusalSaysWhatThereIsAndFitScales) {
    TempDir dir;
    const PixelGrid grid = KnownGrid();
    WritePng(dir / "big.png", grid, IconPaletteColours, 2);
    WritePng(dir / "s.png", grid, IconPaletteColours);
    RunTool({"/usr/bin/convert", "s.png", "-scale", "16x16", "small.png"}, dir.path);
    RunTool({"/usr/bin/icotool", "-c", "-b", "8", "-o", "two.ico", "small.png", "big.png"}, dir.path);
    const auto r = Ktpico({"to-ktp", "two.ico"}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "ktpico: two.ico: has 16 x 16 8-bit and 64 x 64 8-bit; no 32 x 32 image; --fit scales "
                     "the largest\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "two.ktp"));
    // Each 2 x 2 block of the 64 x 64 picture averages to its one colour.
    EXPECT_EQ(ToKtp("two.ico", dir.path, {"--fit"}), PackImageFile(grid));
}

TEST(KtpicoIcons, PngRoundTripsBothWays) {
    TempDir dir;
    const PixelGrid grid = KnownGrid();
    WriteBytes(dir / "p.ktp", PackImageFile(grid));
    WriteBytes(dir / "q.ico", IconBytes(grid));
    ASSERT_EQ(Ktpico({"to-png", "p.ktp", "q.ico", "-o", "."}, dir.path).exitCode, 0);
    for (const auto& [png, out, bytes] : {std::tuple{"p.png", "back.ktp", PackImageFile(grid)},
                                          std::tuple{"q.png", "back.ico", IconBytes(grid)}}) {
        const auto r = Ktpico({"from-png", png, "-o", out}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadBytes(dir / out), bytes) << png;
    }
    // A PNG under an icon's name is read as the PNG it is.
    std::filesystem::copy_file(dir / "p.png", dir / "favicon.ico");
    EXPECT_EQ(ToKtp("favicon.ico", dir.path), PackImageFile(grid));
    // Another size takes --fit.
    WritePng(dir / "big.png", grid, ScreenColours, 4);
    const auto refused = Ktpico({"from-png", "big.png", "-o", "big.ktp"}, dir.path);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("big.png: a PNG of 128 x 128; not 32 x 32; --fit scales it"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "big.ktp"));
    EXPECT_EQ(Ktpico({"from-png", "big.png", "--fit", "-o", "big.ktp"}, dir.path).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir / "big.ktp"), PackImageFile(grid));
}

// Greys around 108 lie between two screen greys and each is nearest the darker one; dithered, the picture's
// mean stays near its own.
TEST(KtpicoIcons, DitherKeepsTheMeanOfAPictureOfManyColours) {
    TempDir dir;
    icon_fixture::Entry e{.bits = 32};
    double source = 0;
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const auto grey = static_cast<std::uint32_t>(100 + (x + y) % 17);
            e.pixels.push_back(0xFF000000u | grey * 0x010101u);
            source += grey;
        }
    source /= GridSize * GridSize;
    WriteBytes(dir / "grey.ico", icon_fixture::IconFile(1, {e}));
    auto meanError = [&dir, source](const std::vector<std::string>& options) {
        const auto image = UnpackImageBuffer(ToKtp("grey.ico", dir.path, options));
        double shown = 0;
        for (int i = 0; image && i < GridSize * GridSize; ++i)
            shown += ScreenColours[image->pixels[static_cast<std::size_t>(i)]].g;
        return std::abs(shown / (GridSize * GridSize) - source);
    };
    EXPECT_GT(meanError({}), 15.0);
    EXPECT_LT(meanError({"--dither"}), 6.0);
}

// A 16-colour icon of the 766-byte layout written by an outside tool has the layout the programs read
// but a palette of its own. RASTRUM draws each pixel's number in the programs' colour for it, so it
// would show the picture in false colours: info says so, in text and as "palette": "other", and names
// the commands that give the right colours; to-ktp reads the colours as they look. The programs' own
// icon is "programs" with no such line, and an icon of another layout null.
TEST(KtpicoIcons, InfoSaysWhenRastrumWouldShowAnIconInFalseColours) {
    TempDir dir;
    const std::uint8_t bands[4][3] = {{200, 30, 30}, {30, 160, 60}, {240, 220, 40}, {40, 60, 200}};
    RgbaPicture png{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 255)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (int k = 0; k < 3; ++k)
                png.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4 + k] = bands[y / 8][k];
    WriteBytes(dir / "bands.png", EncodeRgbaPng(png));
    ASSERT_EQ(RunProcess({"/usr/bin/convert", "bands.png", "-colors", "16", "other.ico"}, dir.path).exitCode,
              0);
    const auto other = ReadBytes(dir / "other.ico");
    ASSERT_EQ(other.size(), 766u) << "the outside tool wrote the 766-byte layout";
    WriteBytes(dir / "own.ico", IconBytes(RandomGrid(1)));
    const auto info = Ktpico({"info", "other.ico", "own.ico"}, dir.path);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    const std::string note = "its palette is not the programs' (";
    EXPECT_NE(info.out.find(note), std::string::npos) << info.out;
    EXPECT_EQ(info.out.find(note), info.out.rfind(note)) << "one note, for other.ico alone:\n" << info.out;
    EXPECT_LT(info.out.find(note), info.out.find("own.ico:"));
    EXPECT_NE(
        info.out.find("RASTRUM draws each pixel's number in the programs' colour for it, so the picture "
                      "shows there in false colours; to-ktp makes an image file of it in its own colours, "
                      "and to-ico -o DIR an icon in the programs' palette"),
        std::string::npos)
        << info.out;
    const char* script = "import json, sys\n"
                         "for f in json.load(sys.stdin): print(f['file'], f['palette'], f['to_ktp'])\n";
    WriteBytes(dir / "S.KTP", PackImageFile(RandomGrid(2)));
    ASSERT_EQ(Ktpico({"to-ico", "--sizes", "16,32", "S.KTP"}, dir.path).exitCode, 0); // entries of 32 bits
    const auto json = InfoJsonReadBy(script, {"other.ico", "own.ico", "S.ICO"}, dir.path);
    EXPECT_EQ(json.out, "other.ico other as-is\nown.ico programs as-is\nS.ICO None as-is\n") << json.err;
    // The colours as they look: to-ktp's picture is the PNG's, not the pixel numbers RASTRUM would draw.
    const auto asTheyLook = Ktpico({"show", "bands.png"}, dir.path);
    EXPECT_EQ(Ktpico({"show", "other.ico"}, dir.path).out, asTheyLook.out);
    ASSERT_EQ(Ktpico({"to-ico", "other.ico", "-o", "out"},
                     [&] {
                         std::filesystem::create_directory(dir / "out");
                         return dir.path;
                     }())
                  .exitCode,
              0);
    EXPECT_EQ(Ktpico({"show", "out/other.ico"}, dir.path).out, asTheyLook.out);
    EXPECT_NE(
        Ktpico({"info", "out/other.ico"}, dir.path).out.find("in the 766-byte layout the programs write"),
        std::string::npos);
}

} // namespace
