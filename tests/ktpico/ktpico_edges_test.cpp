// ktpico at the edges of its values and its counts: --transparent's every colour, 0 and 15 too; the
// warning's count of outputs the programs would not list when the batch also refuses a repeat; an
// output named only by its extension; the last step of a replace failing; thumbnails of icons without
// a 32 x 32 image; icons of the programs' own 766-byte layout at the edges of what that layout is.
#include "formats/png_codec.h"
#include "icon_fixture.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

TEST(KtpicoEdges, ToPngMakesExactlyTheGivenColourTransparentFromBlackToWhite) {
    const PixelGrid grid = RandomGrid(11);
    for (const int colour : {0, 1, 8, 14, 15}) {
        SCOPED_TRACE(colour);
        TempDir dir;
        WriteBytes(dir / "A.KTP", PackImageFile(grid));
        const auto r = Ktpico({"to-png", "--transparent", std::to_string(colour), "A.KTP"}, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const DecodedPicture png = DecodePng(ReadBytes(dir / "A.PNG"));
        ASSERT_EQ(png.error, "");
        ASSERT_EQ(png.picture.width, GridSize);
        int clear = 0, wrong = 0;
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x) {
                const int alpha = png.picture.rgba[static_cast<std::size_t>(y * GridSize + x) * 4 + 3];
                clear += alpha == 0;
                wrong += alpha != (grid[y][x] == colour ? 0 : 255);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(clear, 0) << "the picture has the colour";
    }
}

TEST(KtpicoEdges, TheUnlistedCountLeavesOutTheRefusedRepeats) {
    const struct {
        std::vector<std::string> inputs;
        std::string warning; // the count, or "" for no warning
    } cases[] = {
        {{"long name one.ktp", "ok.ktp"}, "1"},
        {{"long name one.ktp", "./long name one.ktp", "ok.ktp"}, "1"},
        {{"long name one.ktp", "long name two.ktp", "./long name two.ktp"}, "2"},
        {{"ok.ktp", "./ok.ktp"}, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const char* name : {"long name one.ktp", "long name two.ktp", "ok.ktp"})
            WriteBytes(dir / name, PackImageFile(RandomGrid(2)));
        std::vector<std::string> args{"to-ico"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        const auto r = Ktpico(args, dir.path);
        SCOPED_TRACE(r.err);
        const std::string warning =
            "ktpico: warning: the programs would not list " + c.warning + " of the outputs";
        if (c.warning.empty())
            EXPECT_EQ(r.err.find("warning"), std::string::npos);
        else
            EXPECT_NE(r.err.find(warning), std::string::npos);
    }
}

TEST(KtpicoEdges, AnOutputNamedOnlyByItsExtensionIsRefused) {
    for (const char* name : {".ktp", ".ico", "sub/.KTP"}) {
        TempDir dir;
        std::filesystem::create_directory(dir / "sub");
        const std::string text = GridText(RandomGrid(4));
        WriteBytes(dir / "g.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
        const auto before = Entries(dir.path);
        const auto r = Ktpico({"from-text", "g.txt", "-o", name}, dir.path);
        EXPECT_EQ(r.exitCode, 2) << name;
        EXPECT_EQ(r.err,
                  std::string("ktpico: ") + name +
                      ": the output must end in .ktp or .ico\nTry 'ktpico --help' for more information.\n");
        EXPECT_EQ(Entries(dir.path), before) << name;
        EXPECT_TRUE(Entries(dir / "sub").empty()) << name;
    }
}

// Where the output's name is a directory with something in it, the rename at the end fails: said as
// such, whichever way the file was written, and no temporary is left.
TEST(KtpicoEdges, AReplaceThatFailsAtItsLastStepSaysSo) {
    const struct {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"from-text", "g.txt", "-o", "X.KTP"}, "X.KTP"},
        {{"to-ico", "A.KTP"}, "A.ICO"},
        {{"to-ico", "--sync", "A.KTP", "B.KTP"}, "A.ICO"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string text = GridText(RandomGrid(4));
        WriteBytes(dir / "g.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
        WriteBytes(dir / "A.KTP", PackImageFile(RandomGrid(5)));
        WriteBytes(dir / "B.KTP", PackImageFile(RandomGrid(6)));
        std::filesystem::create_directories(dir / c.output / "inside");
        const auto r = Ktpico(c.args, dir.path);
        EXPECT_EQ(r.exitCode, 1) << c.args[0];
        EXPECT_EQ(Lines(r.err).at(0), "ktpico: " + c.output + ": cannot replace the file: Is a directory");
        for (const auto& name : Entries(dir.path)) EXPECT_NE(name.front(), '.') << name << " left behind";
    }
}

TEST(KtpicoEdges, AnIconWithoutA32By32ImageStillHasAThumbnail) {
    for (const int side : {16, 48}) {
        TempDir dir;
        icon_fixture::Entry e{.width = side,
                              .height = side,
                              .palette = {IconPaletteColours.begin(), IconPaletteColours.end()},
                              .pixels =
                                  std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), 12)};
        WriteBytes(dir / "S.ICO", icon_fixture::IconFile(1, {e}));
        const auto r = Ktpico({"thumbnail", "-s", "64", "S.ICO", "T.PNG"}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << side << ": " << r.err;
        const DecodedPicture png = DecodePng(ReadBytes(dir / "T.PNG"));
        EXPECT_EQ(png.error, "") << side;
        EXPECT_EQ(png.picture.width, 64) << side;
        // The icon's light red, as the screen shows it.
        ASSERT_FALSE(png.picture.rgba.empty());
        EXPECT_EQ(png.picture.rgba[0], 0xFF);
        EXPECT_EQ(png.picture.rgba[1], 0x55);
        EXPECT_EQ(png.picture.rgba[2], 0x55);
    }
}

// The 766-byte layout's colours-used word may be 0 or 16: both are the programs' own. A mask that marks
// pixels transparent is read as any icon's: those pixels are black (colour 0).
TEST(KtpicoEdges, TheProgramsOwnLayoutAtItsEdges) {
    constexpr std::size_t ColoursUsedAt = 6 + 16 + 32,
                          MaskAt = 766 - 128; // the mask's first row is the bottom
    const PixelGrid grid = RandomGrid(21);
    TempDir dir;
    std::vector<std::uint8_t> sixteen = IconBytes(grid);
    sixteen[ColoursUsedAt] = 16;
    WriteBytes(dir / "U16.ICO", sixteen);
    const auto info = Ktpico({"info", "U16.ICO"}, dir.path);
    EXPECT_EQ(Lines(info.out).at(0),
              "U16.ICO: an icon with 1 image, in the 766-byte layout the programs write");
    EXPECT_EQ(Ktpico({"show", "U16.ICO"}, dir.path).out, GridText(grid));

    std::vector<std::uint8_t> masked = IconBytes(grid);
    for (std::size_t i = 0; i < 4; ++i) masked[MaskAt + i] = 0xFF;
    WriteBytes(dir / "MASK.ICO", masked);
    PixelGrid expected = grid;
    expected[GridSize - 1].fill(0);
    EXPECT_EQ(Ktpico({"show", "MASK.ICO"}, dir.path).out, GridText(expected));
}

// An icon of one entry whose data is these PNG bytes.
std::vector<std::uint8_t> IconOfPng(const std::vector<std::uint8_t>& png) {
    const auto size = static_cast<std::uint32_t>(png.size());
    // An icon of one entry, 32 x 32, one plane, 32 bits, its data right after the directory.
    std::vector<std::uint8_t> file = {0, 0, 1, 0, 1, 0, GridSize, GridSize, 0, 0, 1, 0, 32, 0};
    for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(size >> (8 * k)));
    for (const std::uint8_t b : {22, 0, 0, 0}) file.push_back(b);
    std::copy(png.begin(), png.end(), std::back_inserter(file));
    return file;
}

// Each kind of entry read as what it is, and each broken one named.
TEST(KtpicoEdges, IconEntriesOfEveryKind) {
    const PixelGrid grid = RandomGrid(31);
    icon_fixture::Entry deep{.bits = 24, .palette = {}};
    for (const auto& row : grid)
        for (const auto v : row) deep.pixels.push_back(IconPaletteRgb[v]);
    std::vector<std::uint8_t> indices;
    for (const auto& row : grid) indices.insert(indices.end(), row.begin(), row.end());
    const auto png = EncodeIndexedPng(indices, GridSize, GridSize, IconPaletteColours);
    auto flat = png;
    flat[20] = flat[21] = flat[22] = flat[23] = 0; // the header's height: 0 (its checksum is not checked)
    icon_fixture::Entry bad7{.palette = {IconPaletteColours.begin(), IconPaletteColours.end()},
                             .pixels = std::vector<std::uint32_t>(1024, 1)};
    auto twoBroken = icon_fixture::IconFile(1, {bad7, bad7});
    twoBroken[6 + 32] = 7;                                         // entry 1's info header size
    twoBroken[6 + 32 + icon_fixture::EntryBytes(bad7).size()] = 9; // entry 2's
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::string shown; // show's output, or its message
    } cases[] = {
        {"DEEP.ICO", icon_fixture::IconFile(1, {deep}), GridText(grid)},
        {"PNG.ICO", IconOfPng(png), GridText(grid)},
        {"FLAT.ICO", IconOfPng(flat),
         "ktpico: FLAT.ICO: entry 1 is a PNG of 32 x 0: not a picture this reader takes\n"},
        {"TWO.ICO", twoBroken,
         "ktpico: TWO.ICO: entry 1: info header size is 7, expected 40 or more within the entry's 744 "
         "bytes\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteBytes(dir / c.name, c.bytes);
        const auto r = Ktpico({"show", c.name}, dir.path);
        EXPECT_EQ(r.out + r.err, c.shown) << c.name;
    }
}

// A stream is read up to the limit and one byte past it: a stream of exactly the limit has its length,
// one byte more has none.
TEST(KtpicoEdges, AStreamOfExactlyTheReadLimitHasItsLength) {
    const std::string limit = std::to_string(32u << 20);
    const struct {
        std::string length;
        std::string bytes; // the object's "bytes"
    } cases[] = {{limit, limit}, {std::to_string((32u << 20) + 1), "null"}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto r = testing_support::RunProcess(
            {"/bin/sh", "-c", "head -c " + c.length + " /dev/zero | " + KTPICO_PATH + " info --json -"},
            dir.path);
        EXPECT_NE(r.out.find("\"bytes\": " + c.bytes + ","), std::string::npos) << c.length << ": " << r.out;
    }
}

} // namespace
