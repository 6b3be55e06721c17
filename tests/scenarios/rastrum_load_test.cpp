// RASTRUM's LOAD: the name entry, the byte dump in its layout and colours, the icon drawn in IconBox,
// and the files that cannot be opened.
#include "rastrum_scenario.h"

#include "test_system.h"

using namespace rastrum_scenario;

namespace {

// The menu window (100, 100) to (245, 235) is drawn over the dump as soon as LOAD returns.
bool UnderMenu(int position) {
    const Point c = DumpCell(position);
    return c.x <= 245 && c.x + 24 >= 100 && c.y <= 235 && c.y + 8 >= 100;
}

// The colours a printed value may show: its black copy, its coloured copy, the dark grey ground.
void ExpectValueColour(const Shot& shot, int position, int colour) {
    const Point c = DumpCell(position);
    std::set<int> colours = ColoursIn(shot, c.x, c.y, c.x + 24, c.y + 8);
    SCOPED_TRACE("position " + std::to_string(position));
    EXPECT_TRUE(colours.count(0)) << "no black copy";
    if (colour != 8) {
        EXPECT_TRUE(colours.count(colour)) << "no copy in colour " << colour;
    }
    colours.erase(0);
    colours.erase(8);
    colours.erase(colour);
    EXPECT_TRUE(colours.empty());
}

// The work area outside the printed values is dark grey.
void ExpectOnlyDumpCells(const Shot& shot) {
    std::vector<bool> inCell(640 * 480, false);
    for (int i = 1; i <= 766; ++i) {
        const Point c = DumpCell(i);
        for (int y = c.y; y <= c.y + 8; ++y)
            for (int x = c.x; x <= c.x + 24; ++x) inCell[y * 640 + x] = true;
    }
    int stray = 0;
    // Below the menu window, which the menu draws over the dump when LOAD returns.
    for (int y = 240; y <= 478; ++y)
        for (int x = 1; x <= 638; ++x)
            if (!inCell[y * 640 + x] && shot.At(x, y) != 8) ++stray;
    EXPECT_EQ(stray, 0);
}

std::string LoadAndShoot(const std::string& name, const std::string& shot) {
    return ToMenu() + LoadName(name) + "shot " + shot + "\n";
}

} // namespace

TEST(RastrumLoad, DumpsAndDrawsAnIconMadeByTheEncoder) {
    TempDir dir;
    const PixelGrid grid = Pattern();
    const auto bytes = IconBytes(grid);
    WriteBytes(dir / "abc.ico", bytes);
    auto r = RunRastrum(ToMenu() + Choose(Load) + "type abc\nwait 1500\nshot typing.png\n" + Enter("") +
                            "wait 5000\nshot loaded.png\n",
                        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Tones(r.out).empty()) << r.out;

    // The entry box: dark grey with a black field, a light grey and black bevel; typing in capitals.
    const Shot typing = LoadShot(dir / "typing.png");
    EXPECT_EQ(typing.At(245, 400), 8);
    EXPECT_EQ(typing.At(300, 373), 7);
    EXPECT_EQ(typing.At(396, 390), 7);
    EXPECT_EQ(typing.At(243, 390), 0);
    EXPECT_EQ(typing.At(300, 403), 0);
    EXPECT_EQ(typing.At(252, 380), 0);
    ExpectTextWidth(typing, 10, 257, 383, 3, 385);

    const Shot s = LoadShot(dir / "loaded.png");
    EXPECT_EQ(IconBoxOf(s), DecodeIcon(bytes).grid);
    EXPECT_EQ(IconBoxOf(s), grid);
    EXPECT_EQ(s.At(591, 11), 4); // the pair 0x4C
    EXPECT_EQ(s.At(592, 11), 12);
    // The name box: the name in white under light grey, 16 x 16 characters 18 apart.
    EXPECT_GT(CountColour(s, 15, 10, 10, 180, 30), 0);
    EXPECT_GT(CountColour(s, 7, 10, 10, 180, 30), 0);
    EXPECT_EQ(CountColour(s, 7, 10 + 3 * 18, 10, 180, 30), 0);
    // Header and mask in light grey, pixel bytes in the colour of their low four bits.
    for (int i = 1; i <= 766; ++i) {
        if (UnderMenu(i)) continue;
        const int colour = IconSectionOf(i) == IconSection::Pixels ? bytes[i - 1] & 15 : 7;
        ExpectValueColour(s, i, colour);
    }
    // The mask's zeros look like the header's first zero.
    EXPECT_EQ(bytes[0], 0);
    for (int i = 639; i <= 766; ++i) {
        if (UnderMenu(i)) continue;
        EXPECT_EQ(DumpPatch(s, i), DumpPatch(s, 1)) << i;
    }
    // The 127th value starts 6 pixels lower than the row pitch would put it (y 137, not 131): the rows
    // between stay empty. The mask continues the row of the last pixel value (checked cell by cell above).
    EXPECT_EQ(ColoursIn(s, 8, 129, 32, 136), std::set<int>{8});
    ExpectOnlyDumpCells(s);
}

// Values of one, two and three digits take one, two and three character cells.
TEST(RastrumLoad, PrintsValuesWithoutLeadingZeros) {
    TempDir dir;
    PixelGrid grid{};
    // Bottom row first in the file: positions 127, 128, 129 hold 0x07, 0x1F and 0xAB.
    grid[31][0] = 0x0, grid[31][1] = 0x7;
    grid[31][2] = 0x1, grid[31][3] = 0xF;
    grid[31][4] = 0xA, grid[31][5] = 0xB;
    WriteBytes(dir / "DIGITS.ICO", IconBytes(grid));
    auto r = RunRastrum(LoadAndShoot("DIGITS", "s.png"), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot s = LoadShot(dir / "s.png");
    const std::array<std::pair<int, std::size_t>, 3> cases{{{127, 1}, {128, 2}, {129, 3}}};
    for (const auto& [position, digits] : cases) {
        const Point c = DumpCell(position);
        ExpectTextWidth(s, 0, c.x, c.y, digits, c.x + 24);
    }
    EXPECT_EQ(s.At(591, 42), 0);
    EXPECT_EQ(s.At(592, 42), 7);
    EXPECT_EQ(s.At(594, 42), 15);
    EXPECT_EQ(s.At(595, 42), 10);
    EXPECT_EQ(s.At(596, 42), 11);
}

// A file shorter than 766 bytes reads 26 where it ends: an empty file prints 766 times "26" and
// fills IconBox with blue and light green columns. A 26 inside a file is a value like any other.
TEST(RastrumLoad, EmptyFileAndAValue26InsideAFile) {
    TempDir dir;
    WriteBytes(dir / "EMPTY.ICO", {});
    PixelGrid grid = Pattern();
    grid[20][6] = 1, grid[20][7] = 10; // the byte 0x1A at position 127 + 11 * 16 + 3 = 306
    const auto bytes = IconBytes(grid);
    ASSERT_EQ(bytes[305], 26);
    WriteBytes(dir / "SUB.ICO", bytes);
    auto r = RunRastrum(
        ToMenu() + LoadName("EMPTY") + "shot empty.png\n" + LoadName("SUB") + "shot sub.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Tones(r.out).empty()) << r.out;

    const Shot empty = LoadShot(dir / "empty.png");
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x)
            ASSERT_EQ(IconBoxOf(empty)[y][x], x % 2 == 0 ? 1 : 10) << x << "," << y;
    for (int i = 1; i <= 766; ++i) {
        if (UnderMenu(i)) continue;
        ExpectValueColour(empty, i, IconSectionOf(i) == IconSection::Pixels ? 10 : 7);
        const int same = IconSectionOf(i) == IconSection::Pixels ? 127 : 1;
        EXPECT_EQ(DumpPatch(empty, i), DumpPatch(empty, same)) << i;
    }
    const Point first = DumpCell(1);
    ExpectTextWidth(empty, 0, first.x, first.y, 2, first.x + 24);

    const Shot sub = LoadShot(dir / "sub.png");
    EXPECT_EQ(DumpPatch(sub, 306), DumpPatch(empty, 127));
    EXPECT_EQ(IconBoxOf(sub), grid); // reading went on after the 26
}

// A file that cannot be opened: the refusal tone, dark grey work area, black surround, the old name.
TEST(RastrumLoad, FilesThatCannotBeOpenedSoundTheTone) {
    TempDir dir;
    WriteBytes(dir / "ABC.ICO", IconBytes(Pattern()));
    fs::create_directory(dir / "FOLDER.ICO");
    if (!testing_support::MakeFifo(dir / "PIPE.ICO")) GTEST_SKIP() << "no named pipes here";
    auto r =
        RunRastrum(ToMenu() + LoadName("ABC") + "shot good.png\n" + LoadName("NOPE") + "shot missing.png\n" +
                       LoadName("FOLDER") + LoadName("PIPE") + LoadName("") + "shot last.png\n",
                   dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectRefusals(r.out, 4);

    const Shot good = LoadShot(dir / "good.png");
    for (const char* name : {"missing.png", "last.png"}) {
        SCOPED_TRACE(name);
        const Shot s = LoadShot(dir / name);
        EXPECT_EQ(Patch(s, 10, 10, 180, 30), Patch(good, 10, 10, 180, 30));
        EXPECT_EQ(ColoursIn(s, 589, 9, 624, 44), std::set<int>{0});
        EXPECT_EQ(s.At(588, 8), 9);
        // The work area is empty apart from the menu window drawn over it.
        EXPECT_EQ(ColoursIn(s, 1, 61, 638, 99), std::set<int>{8});
        EXPECT_EQ(ColoursIn(s, 1, 240, 638, 478), std::set<int>{8});
    }
}

// The Ctrl-Break check is left on: Ctrl-C or Ctrl-Break typed into the name entry ends the program.
TEST(RastrumLoad, CtrlCOrCtrlBreakInTheNameEntryEndsTheProgram) {
    for (const char* key : {"ctrl-c", "ctrl-break"}) {
        SCOPED_TRACE(key);
        TempDir dir;
        auto r = RunRastrum(ToMenu() + Choose(Load) + "type AB\nwait 1000\nkey " + key + "\nwait 2000\n",
                            dir.path);
        EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    }
}

// A file cut after 600 bytes reads 26 from position 601 on; a file longer than 766 bytes is read only
// up to position 766. The icon drawn is what the codec makes of the bytes.
TEST(RastrumLoad, ShortAndLongFiles) {
    const auto full = IconBytes(Pattern());
    std::vector<std::uint8_t> cut(full.begin(), full.begin() + 600);
    std::vector<std::uint8_t> longer = full;
    longer.insert(longer.end(), 200, 0xFF);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases{{"CUT", cut}, {"LONGER", longer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteBytes(dir / (std::string(c.name) + ".ICO"), c.bytes);
        auto r = RunRastrum(LoadAndShoot(c.name, "s.png"), dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(Tones(r.out).empty()) << r.out;
        const Shot s = LoadShot(dir / "s.png");
        const auto expected = DecodeIcon(c.bytes);
        EXPECT_EQ(IconBoxOf(s), expected.grid);
        for (int i = 1; i <= 766; ++i) {
            if (UnderMenu(i)) continue;
            const int colour = IconSectionOf(i) == IconSection::Pixels ? expected.values[i - 1] & 15 : 7;
            ExpectValueColour(s, i, colour);
        }
        // Nothing is printed after position 766.
        const Point next = DumpCell(767);
        EXPECT_EQ(ColoursIn(s, next.x, next.y, 638, next.y + 8), std::set<int>{8});
        if (c.bytes.size() >= 766) continue;
        // Every missing pixel byte prints as the same "26" in light green, every missing mask byte as
        // the same "26" in light grey.
        const Point first = DumpCell(601);
        ExpectTextWidth(s, 0, first.x, first.y, 2, first.x + 24);
        for (int i = 602; i <= 766; ++i) {
            if (UnderMenu(i)) continue;
            EXPECT_EQ(DumpPatch(s, i), DumpPatch(s, i <= 638 ? 601 : 639)) << i;
        }
        EXPECT_EQ(IconBoxOf(s)[0][0], 1);
        EXPECT_EQ(IconBoxOf(s)[0][1], 10);
    }
}
