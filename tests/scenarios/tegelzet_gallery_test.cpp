// TEGELZET's VIEW: the tiles, the paging, the empty directory, and picture files that are not what
// they should be.
#include "tegelzet_scenario.h"

#include <fstream>
#include <iomanip>

using namespace tegelzet_scenario;

namespace {

void WriteFiles(const fs::path& dir, int count, const PixelGrid& grid) {
    for (int i = 0; i < count; ++i) {
        std::ostringstream name;
        name << "P" << std::setw(3) << std::setfill('0') << i << ".ktp";
        WriteKtp(dir / name.str(), grid);
    }
}

// Tile k of a page: its picture's top-left corner.
Point Tile(int k) {
    return {4 + 40 * (k % 16), 4 + 40 * (k / 16)};
}

bool FrameAt(const Shot& s, int k) {
    const Point p = Tile(k);
    return s.At(p.x - 2, p.y - 2) == 8 && s.At(p.x + 33, p.y + 33) == 8 && s.At(p.x + 33, p.y - 2) == 8 &&
           s.At(p.x - 2, p.y + 33) == 8;
}

const std::string ViewThen = std::string(StartUp) + "move 135 135\nclick left 50\n";

} // namespace

TEST(TegelzetGallery, EmptyDirectorySoundsTwoTonesThenShowsItsTexts) {
    TempDir dir;
    WriteKtp(dir / "NOTAPIC.ico", Diagonals()); // another extension does not count
    fs::create_directory(dir / "SUB.KTP");      // nor a directory
    auto result = RunTegelzet(
        ViewThen + "wait 850\nshot during.png\nscreen during_screen.png\nwait 1500\nshot after.png\n"
                   "screen after_screen.png\n",
        dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    auto events = Events(result.out);
    ASSERT_EQ(events.size(), 3u) << result.out;
    EXPECT_EQ(events[0].what, "tone");
    EXPECT_EQ(events[0].value, 600);
    EXPECT_EQ(events[1].what, "tone");
    EXPECT_EQ(events[1].value, 500);
    EXPECT_EQ(events[1].time - events[0].time, 200);
    EXPECT_EQ(events[2].what, "silence");
    EXPECT_EQ(events[2].time - events[1].time, 200);
    // While the tones sound the screen is blank and the monitor shows nothing.
    ASSERT_LT(events[0].time, 1850);
    ASSERT_GT(events[2].time, 1850);
    Shot during = LoadShot(dir / "during.png");
    EXPECT_EQ(CountColour(during, 0, 0, 0, 639, 479), 640 * 480);
    EXPECT_EQ(CountColour(LoadShot(dir / "during_screen.png"), 0, 0, 0, 639, 479), 640 * 480);

    Shot after = LoadShot(dir / "after.png");
    EXPECT_EQ(after.At(20, 20), Pattern9(20, 20));
    EXPECT_EQ(after.At(23, 21), Pattern9(23, 21));
    EXPECT_EQ(after.At(0, 300), 1);
    EXPECT_EQ(after.At(639, 300), 1);
    for (int y : {100, 130, 160, 190}) {
        EXPECT_GT(CountColour(after, 15, 0, y, 639, y + 16), 50) << y;
        EXPECT_GT(CountColour(after, 7, 0, y, 639, y + 17), 50) << y;
    }
    EXPECT_GT(CountColour(after, 11, 0, 461, 639, 479), 30);           // "DRUK OP RECHTERMUISKNOP VOOR MENU"
    EXPECT_TRUE(SameImage(after, LoadShot(dir / "after_screen.png"))); // the cursor stays hidden
}

TEST(TegelzetGallery, OneFileIsOneFramedTile) {
    TempDir dir;
    WriteKtp(dir / "ONE.KTP", Diagonals());
    auto result =
        RunTegelzet(ViewThen + "wait 3000\nshot s.png\nclick right 50\nwait 500\nshot menu.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Tones(result.out).empty()) << result.out;
    Shot s = LoadShot(dir / "s.png");
    EXPECT_TRUE(FrameAt(s, 0));
    EXPECT_EQ(s.At(20, 2), 8);
    EXPECT_EQ(s.At(3, 3), 0);
    EXPECT_TRUE(GridAt(s, 4, 4) == Diagonals());
    EXPECT_FALSE(FrameAt(s, 1));
    EXPECT_EQ(CountColour(s, 0, 40, 0, 639, 460), 600 * 461); // the rest is black
    EXPECT_GT(CountColour(s, 11, 0, 461, 639, 479), 30);
    // The menu comes back over the tile, which stays.
    Shot menu = LoadShot(dir / "menu.png");
    EXPECT_EQ(menu.At(120, 108), 1);
    EXPECT_TRUE(GridAt(menu, 4, 4) == Diagonals());
}

// A full page waits with its hint; the left button goes on, the right one ends the command at once.
TEST(TegelzetGallery, PagingAtExactlyOneFullPage) {
    for (const char* button : {"left", "right"}) {
        TempDir dir;
        WriteFiles(dir.path, 176, Diagonals());
        auto result = RunTegelzet(ViewThen + "wait 20000\nshot full.png\nclick " + button +
                                      " 50\nwait 1000\nshot next.png\n",
                                  dir.path);
        ASSERT_EQ(result.exitCode, 0) << button << result.err;
        Shot full = LoadShot(dir / "full.png");
        for (int k = 0; k < 176; ++k) EXPECT_TRUE(FrameAt(full, k)) << k;
        EXPECT_TRUE(GridAt(full, 604, 404) == Diagonals());
        EXPECT_GT(CountColour(full, 12, 0, 461, 639, 479), 30); // "LINKERMUISKNOP = VERVOLG ..."
        EXPECT_EQ(CountColour(full, 11, 0, 461, 639, 479), 0);
        Shot next = LoadShot(dir / "next.png");
        if (std::string(button) == "left") {
            // The screen is cleared and the closing hint shown on it.
            EXPECT_EQ(CountColour(next, 0, 0, 0, 639, 460), 640 * 461);
            EXPECT_GT(CountColour(next, 11, 0, 461, 639, 479), 30);
        } else {
            // Back in the menu over the full page, without the closing hint.
            EXPECT_EQ(next.At(120, 108), 1);
            EXPECT_TRUE(FrameAt(next, 175));
            EXPECT_GT(CountColour(next, 13, 0, 461, 639, 479), 30);
            EXPECT_EQ(CountColour(next, 11, 0, 461, 639, 479), 0);
        }
    }
}

TEST(TegelzetGallery, SecondPageAndRightWinsOverLeft) {
    {
        TempDir dir;
        WriteFiles(dir.path, 177, Diagonals(3));
        auto result =
            RunTegelzet(ViewThen + "wait 20000\nclick left 50\nwait 2000\nshot page2.png\n", dir.path);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Shot page2 = LoadShot(dir / "page2.png");
        EXPECT_TRUE(FrameAt(page2, 0));
        EXPECT_TRUE(GridAt(page2, 4, 4) == Diagonals(3));
        EXPECT_FALSE(FrameAt(page2, 1));
        EXPECT_GT(CountColour(page2, 11, 0, 461, 639, 479), 30);
    }
    {
        TempDir dir;
        WriteFiles(dir.path, 177, Diagonals(3));
        auto result = RunTegelzet(
            ViewThen + "wait 20000\npress left\npress right\nwait 50\nrelease left\nrelease right\n"
                       "wait 1000\nshot s.png\n",
            dir.path);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Shot s = LoadShot(dir / "s.png");
        EXPECT_TRUE(FrameAt(s, 1)); // still the first page, under the menu
        EXPECT_TRUE(FrameAt(s, 175));
        EXPECT_EQ(s.At(120, 108), 1);
    }
}

// No poll waits for a release: the left button held from the VIEW click on pages through every full
// page without stopping, down to the last one.
TEST(TegelzetGallery, HoldingLeftPagesThroughEveryFullPage) {
    TempDir dir;
    WriteFiles(dir.path, 2 * 176 + 1, Diagonals(4));
    auto result =
        RunTegelzet(std::string(StartUp) + "move 135 135\npress left\nwait 40000\nshot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot s = LoadShot(dir / "s.png");
    EXPECT_TRUE(FrameAt(s, 0));
    EXPECT_TRUE(GridAt(s, 4, 4) == Diagonals(4));
    EXPECT_FALSE(FrameAt(s, 1));
    EXPECT_GT(CountColour(s, 11, 0, 461, 639, 479), 30);
}

// A file that holds no fitting picture buffer still takes its tile position and gets its frame; inside
// it only what the file holds is drawn, and the program goes on.
TEST(TegelzetGallery, FilesThatAreNotFittingPictures) {
    const std::vector<std::uint8_t> full = PackImageFile(Diagonals());
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(full.begin(), full.begin() + n); };
    std::vector<std::uint8_t> huge = full;
    huge[0] = 0xE7, huge[1] = 0x03, huge[2] = 0xE7, huge[3] = 0x03; // 1000 x 1000 in 518 bytes
    std::vector<std::uint8_t> tooLarge = full;
    tooLarge.resize(70000, 0xFF);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int rowsDrawn; // rows of the picture that appear; the rest stays black
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"three bytes", cut(3), 0},
        {"size words only", cut(4), 0},
        {"six rows and a half", cut(4 + 16 * 6 + 8), 6},
        {"without its trailing bytes", cut(516), 32},
        {"larger than its size words",
         [&] {
             auto b = full;
             b.resize(2000, 0xFF);
             return b;
         }(),
         32},
        {"size words far too large", huge, 0},
        {"more than 65535 bytes", tooLarge, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        testing_support::WriteBytes(dir / "BAD.KTP", c.bytes);
        auto result = RunTegelzet(
            ViewThen + "wait 3000\nshot s.png\nclick right 50\nwait 500\nshot menu.png\n", dir.path);
        ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
        EXPECT_TRUE(result.err.empty()) << c.what << result.err;
        EXPECT_TRUE(Tones(result.out).empty()) << c.what;
        Shot s = LoadShot(dir / "s.png");
        EXPECT_TRUE(FrameAt(s, 0)) << c.what;
        const PixelGrid expected = Diagonals();
        int wrong = 0;
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x)
                wrong += s.At(4 + x, 4 + y) != (y < c.rowsDrawn ? expected[y][x] : 0);
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_EQ(CountColour(s, 0, 40, 0, 639, 460), 600 * 461) << c.what;
        EXPECT_GT(CountColour(s, 11, 0, 461, 639, 479), 30) << c.what;
        EXPECT_EQ(LoadShot(dir / "menu.png").At(120, 108), 1) << c.what;
    }
}

// The edge the fuzzing of the gallery's read drew: a file of 65535 bytes, the largest picture buffer, is
// drawn from its first bytes; one byte more and it is no picture at all, only its frame.
TEST(TegelzetGallery, TheLargestPictureBufferIsDrawnAndOneByteMoreIsNot) {
    for (const std::size_t length : {std::size_t{65535}, std::size_t{65536}}) {
        TempDir dir;
        std::vector<std::uint8_t> bytes = PackImageFile(Diagonals());
        bytes.resize(length, 0xFF);
        testing_support::WriteBytes(dir / "EDGE.KTP", bytes);
        auto result = RunTegelzet(ViewThen + "wait 3000\nshot s.png\n", dir.path);
        ASSERT_EQ(result.exitCode, 0) << length << result.err;
        const Shot s = LoadShot(dir / "s.png");
        EXPECT_TRUE(FrameAt(s, 0)) << length;
        EXPECT_TRUE(GridAt(s, 4, 4) == (length <= 65535 ? Diagonals() : PixelGrid{})) << length;
    }
}

// Good and bad files side by side: every one gets its tile, in the order the directory gives them.
TEST(TegelzetGallery, BadFilesKeepTheirPlaceAmongGoodOnes) {
    TempDir dir;
    WriteKtp(dir / "GOOD1.KTP", Diagonals());
    testing_support::WriteBytes(dir / "BAD.KTP", {0x1F, 0x00});
    WriteKtp(dir / "GOOD2.KTP", Diagonals());
    auto result = RunTegelzet(ViewThen + "wait 3000\nshot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot s = LoadShot(dir / "s.png");
    int pictures = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(FrameAt(s, k)) << k;
        pictures += GridAt(s, Tile(k).x, Tile(k).y) == Diagonals();
    }
    EXPECT_EQ(pictures, 2);
    EXPECT_FALSE(FrameAt(s, 3));
}

// Tiles follow the order in which the directory gives its names, not the alphabet or the order of
// creation.
TEST(TegelzetGallery, TilesInDirectoryOrder) {
    TempDir dir;
    const char* names[] = {"M.KTP", "B.KTP", "Z.KTP", "A.KTP", "Q.KTP", "C.KTP", "K.KTP", "E.KTP"};
    for (int i = 0; i < 8; ++i) WriteKtp(dir / names[i], Diagonals(i));
    std::vector<int> order; // picture shifts in the directory's own order
    for (const auto& entry : fs::directory_iterator(dir.path))
        for (int i = 0; i < 8; ++i)
            if (entry.path().filename() == names[i]) order.push_back(i);
    ASSERT_EQ(order.size(), 8u);
    auto result = RunTegelzet(ViewThen + "wait 3000\nshot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot s = LoadShot(dir / "s.png");
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(GridAt(s, Tile(k).x, Tile(k).y) == Diagonals(order[k])) << k;
}

// The name table holds 999 names: of 1000 matching files the last page shows 999 - 5 * 176 = 119.
TEST(TegelzetGallery, AThousandFilesShowNineHundredAndNinetyNine) {
    TempDir dir;
    for (int i = 0; i < 1000; ++i) {
        std::ostringstream name;
        name << "P" << std::setw(4) << std::setfill('0') << i << ".KTP";
        WriteKtp(dir / name.str(), Diagonals());
    }
    auto result =
        RunTegelzet(std::string(StartUp) + "move 135 135\npress left\nwait 120000\nshot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot s = LoadShot(dir / "s.png");
    EXPECT_GT(CountColour(s, 11, 0, 461, 639, 479), 30); // the closing hint: the last page
    EXPECT_TRUE(FrameAt(s, 118));
    EXPECT_FALSE(FrameAt(s, 119));
}

// A right button already held when the last tile is drawn ends the command at once: the menu is back
// over the tiles while the button is still down.
TEST(TegelzetGallery, RightButtonHeldEndsAtOnce) {
    TempDir dir;
    WriteKtp(dir / "ONE.KTP", Diagonals());
    auto result =
        RunTegelzet(ViewThen + "wait 100\npress right\nwait 1500\nshot held.png\nrelease right\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot held = LoadShot(dir / "held.png");
    EXPECT_EQ(held.At(120, 108), 1);
    EXPECT_TRUE(GridAt(held, 4, 4) == Diagonals());
    EXPECT_GT(CountColour(held, 13, 0, 461, 639, 479), 30);
}

// The bundled samples, as installed beside the programs: VIEW shows every one as its picture.
TEST(TegelzetGallery, ShowsEveryBundledSampleAsItsPicture) {
    TempDir dir;
    std::vector<PixelGrid> expected;
    for (const auto& e : fs::directory_iterator(fs::path(KTP_SOURCE_DIR) / "samples")) {
        if (e.path().extension() != ".txt" || e.path().filename() == "CMakeLists.txt") continue;
        std::string upper = e.path().stem().string();
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        fs::copy_file(fs::path(KTP_BINARY_DIR) / "samples" / (upper + ".KTP"), dir / (upper + ".KTP"));
        // The picture of the grid text itself.
        expected.push_back(testing_support::ReadGridText(e.path()));
    }
    ASSERT_LE(expected.size(), 16u) << "one row of tiles";
    auto result = RunTegelzet(ViewThen + "wait 3000\nshot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Shot s = LoadShot(dir / "s.png");
    std::vector<int> shown(expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_TRUE(FrameAt(s, static_cast<int>(k))) << "tile " << k;
        const PixelGrid tile = GridAt(s, Tile(static_cast<int>(k)).x, Tile(static_cast<int>(k)).y);
        for (std::size_t i = 0; i < expected.size(); ++i) shown[i] += tile == expected[i];
    }
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(shown[i], 1) << "sample " << i;
    EXPECT_FALSE(FrameAt(s, static_cast<int>(expected.size())));
}
