// RASTRUM's FILES: the icon files of the directory in numbered columns, 184 to a page, and the message
// of an empty directory.
#include "rastrum_scenario.h"

using namespace rastrum_scenario;

namespace {

// Where name i (from 1) of a page stands.
Point NameAt(int i) {
    const int k = (i - 1) % 184;
    return {10 + 79 * (k / 23), 70 + 17 * (k % 23)};
}

bool UnderMenu(int x, int y) {
    return x >= 100 && x <= 245 && y >= 100 && y <= 235;
}

// A name's bevel, light on the top and the right, black at the left and the bottom, and its text in light
// red; only where the menu window, drawn over the list when FILES returns, does not cover it.
bool NameShown(const Shot& s, int i) {
    const Point p = NameAt(i);
    auto probe = [&](int x, int y, int colour) { return UnderMenu(x, y) || s.At(x, y) == colour; };
    if (!(probe(p.x, p.y - 3, 7) && probe(p.x + 60, p.y - 3, 7) && probe(p.x + 70, p.y + 5, 7) &&
          probe(p.x - 5, p.y + 5, 0) && probe(p.x + 30, p.y + 10, 0)))
        return false;
    int visible = 0, text = 0;
    for (int y = p.y; y <= p.y + 8; ++y)
        for (int x = p.x; x <= p.x + 16; ++x)
            if (!UnderMenu(x, y)) ++visible, text += s.At(x, y) == 12;
    return visible == 0 || text > 0;
}

// The counter box, with the number of names listed so far.
void ExpectCounter(const Shot& s, int shown) {
    EXPECT_EQ(s.At(40, 460), 7);
    EXPECT_EQ(s.At(80, 467), 7);
    EXPECT_EQ(s.At(5, 467), 0);
    EXPECT_EQ(s.At(40, 474), 0);
    ExpectTextWidth(s, 11, 38, 463, 5, 79);
    ExpectTextWidth(s, 11, 9, 463, std::to_string(shown).size(), 36);
}

void MakeIcons(const fs::path& dir, int count) {
    const auto icon = IconBytes(Pattern());
    for (int i = 1; i <= count; ++i) {
        // Some in lower case, as files on a POSIX disk often are.
        const std::string stem = "N" + std::to_string(i);
        WriteBytes(dir / (i % 2 ? stem + ".ICO" : "n" + std::to_string(i) + ".ico"), icon);
    }
}

std::string Listing() {
    return ToMenu() + Choose(Files) + "wait 3000\n";
}

} // namespace

TEST(RastrumFiles, EmptyDirectoryWaitsForTheLeftButton) {
    TempDir dir;
    WriteBytes(dir / "PICTURE.KTP", PackImageFile(Pattern()));
    fs::create_directory(dir / "FOLDER.ICO");
    WriteBytes(dir / ".HIDDEN.ICO", IconBytes(Pattern()));
    auto r = RunRastrum(Listing() +
                            "shot message.png\nclick right 50\nclick middle 50\nwait 500\nshot still.png\n" +
                            "click left 50\nwait 500\nshot menu.png\n",
                        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : {"message.png", "still.png"}) {
        SCOPED_TRACE(name);
        const Shot s = LoadShot(dir / name);
        EXPECT_GT(CountColour(s, 4, 100, 200, 540, 217), 0);
        EXPECT_GT(CountColour(s, 12, 160, 230, 460, 247), 0);
        EXPECT_GT(CountColour(s, 3, 200, 322, 440, 339), 0);
        EXPECT_FALSE(MenuAtHome(s)); // no menu yet
        EXPECT_EQ(s.At(40, 460), 8); // no counter box
    }
    EXPECT_TRUE(MenuAtHome(LoadShot(dir / "menu.png")));
}

// Hidden files and directories are not icon files; names are cut before their first dot.
TEST(RastrumFiles, ListsIconFilesByTheirNames) {
    TempDir dir;
    WriteBytes(dir / "ABC.ICO", IconBytes(Pattern()));
    WriteBytes(dir / "long1234.ico", IconBytes(Pattern()));
    WriteBytes(dir / ".HIDDEN.ICO", IconBytes(Pattern()));
    fs::create_directory(dir / "FOLDER.ICO");
    WriteBytes(dir / "PICTURE.KTP", PackImageFile(Pattern()));
    auto r = RunRastrum(Listing() + "shot list.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot s = LoadShot(dir / "list.png");
    EXPECT_TRUE(NameShown(s, 1));
    EXPECT_TRUE(NameShown(s, 2));
    EXPECT_FALSE(NameShown(s, 3));
    ExpectCounter(s, 2);
    // The two names, in whichever order the directory gives them: three and eight characters.
    std::set<std::size_t> widths;
    for (int i = 1; i <= 2; ++i) {
        const Point p = NameAt(i);
        const auto right = RightmostOf(s, 12, p.x, p.y, p.x + 69, p.y + 8);
        ASSERT_TRUE(right.has_value());
        widths.insert(static_cast<std::size_t>((*right - p.x) / 8 + 1));
    }
    EXPECT_EQ(widths, (std::set<std::size_t>{3, 8}));
}

TEST(RastrumFiles, ColumnsAndPages) {
    struct Case {
        int files;
        const char* after; // replay lines after the listing
        int onScreen;      // names on the final page, from its top left
        int counter;
    };
    constexpr const char* FirstPage = "shot page.png\n";
    const std::vector<Case> cases{
        {23, "", 23, 23}, // the first column full
        {24, "", 24, 24}, // the 24th starts the second column
        {10, "", 10, 10}, // the counter's second digit: ten names, not nine
        {184, "shot page.png\nclick left 50\nwait 2000\n", 0, 184},    // a full page, then an empty one
        {185, "shot page.png\nclick left 50\nwait 2000\n", 1, 185},    // name 185 alone at (10, 70)
        {185, "shot page.png\nclick right 50\nwait 2000\n", 184, 184}, // right keeps the page
        // A held button turns every page; the table ends at 999 names, the last page holding 79.
        {1000, "shot page.png\npress left\nwait 20000\nrelease left\nwait 1000\n", 79, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.files) + " files, then " + c.after);
        TempDir dir;
        MakeIcons(dir.path, c.files);
        auto r = RunRastrum(Listing() + c.after + "shot final.png\n", dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (std::string(c.after).starts_with(FirstPage)) {
            // The full page waits with all 184 names on it and the counter at 184.
            const Shot page = LoadShot(dir / "page.png");
            for (int i = 1; i <= 184; ++i) EXPECT_TRUE(NameShown(page, i)) << i;
            ExpectCounter(page, 184);
            EXPECT_FALSE(MenuAtHome(page)); // still waiting: no menu
        }
        const Shot s = LoadShot(dir / "final.png");
        EXPECT_TRUE(MenuAtHome(s)); // back in the menu
        ExpectCounter(s, c.counter);
        for (int i = 1; i <= c.onScreen; ++i) EXPECT_TRUE(NameShown(s, i)) << i;
        if (c.onScreen < 184) {
            EXPECT_FALSE(NameShown(s, c.onScreen + 1));
        }
        if (c.onScreen == 0) {
            EXPECT_EQ(ColoursIn(s, 1, 61, 638, 99), std::set<int>{8});
            EXPECT_EQ(ColoursIn(s, 1, 240, 638, 457), std::set<int>{8});
        }
    }
}

// The names come in the order in which the directory search returns them, not sorted: here every name
// has its own length, so each place of the list tells which name stands there.
TEST(RastrumFiles, ListsInTheDirectorysOwnOrder) {
    TempDir dir;
    for (std::size_t n = 1; n <= 8; ++n)
        WriteBytes(dir / (std::string(n, static_cast<char>('I' - n)) + ".ICO"), IconBytes(Pattern()));
    std::vector<std::size_t> order;
    for (const auto& entry : fs::directory_iterator(dir.path))
        order.push_back(entry.path().stem().string().size());
    auto r = RunRastrum(Listing() + "shot list.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot s = LoadShot(dir / "list.png");
    ExpectCounter(s, 8);
    for (int i = 1; i <= 8; ++i) {
        SCOPED_TRACE("name " + std::to_string(i));
        const Point p = NameAt(i);
        ExpectTextWidth(s, 12, p.x, p.y, order[static_cast<std::size_t>(i - 1)], p.x + 69);
    }
}
