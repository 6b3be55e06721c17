// RASTRUM's menu: its buttons, MOVE within 5..490 x 65..340, CHDIR with its path display, and EXIT.
#include "rastrum_scenario.h"

using namespace rastrum_scenario;

namespace {

// The menu window with its origin at (ox, oy): face, blue frame and title bar, black shadow.
void ExpectMenuAt(const Shot& s, int ox, int oy) {
    EXPECT_EQ(s.At(ox + 100, oy + 100), 1);
    EXPECT_EQ(s.At(ox + 103, oy + 105), 1); // title bar
    EXPECT_EQ(s.At(ox + 235, oy + 225), 1); // frame, bottom right
    EXPECT_EQ(s.At(ox + 150, oy + 226), 0); // shadow
    EXPECT_EQ(s.At(ox + 240, oy + 150), 0);
    EXPECT_EQ(s.At(ox + 106, oy + 121), 7); // a button face
}

} // namespace

TEST(RastrumMenu, DrawsSixButtonsAndNoHint) {
    TempDir dir;
    auto r = RunRastrum(ToMenu() + "shot menu.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot s = LoadShot(dir / "menu.png");
    ExpectMenuAt(s, 0, 0);
    for (const Point& p : {Load, Save, Chdir, Files, Move, Exit})
        EXPECT_GT(CountColour(s, 12, p.x - 25, p.y - 10, p.x + 25, p.y + 10), 0) << p.x << "," << p.y;
    // Nothing at the bottom of the screen: the work area and its frame as the title screen drew them.
    EXPECT_EQ(ColoursIn(s, 1, 461, 638, 478), std::set<int>{8});
}

TEST(RastrumMenu, MoveStaysWithinItsLimits) {
    TempDir dir;
    auto r = RunRastrum(
        ToMenu() + Choose(Move) + "move 639 479\nwait 200\nclick left 50\nwait 500\nshot far.png\n" +
            Choose(Move, 390, 240) + "move 0 0\nwait 200\nclick left 50\nwait 500\nshot near.png\n" +
            Choose(Files, -95, -35) + "wait 2000\nshot files.png\n",
        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The cursor stops at (490, 340): the window spans (490, 340) to (635, 475), origin (390, 240).
    const Shot far = LoadShot(dir / "far.png");
    ExpectMenuAt(far, 390, 240);
    EXPECT_EQ(far.At(635, 475), 0);
    EXPECT_EQ(far.At(101, 101), 8); // gone from home
    // The cursor stops at (5, 65): the window spans (5, 65) to (150, 200), origin (-95, -35).
    const Shot near = LoadShot(dir / "near.png");
    ExpectMenuAt(near, -95, -35);
    EXPECT_EQ(near.At(600, 20), 0); // IconBox
    // The buttons follow the window: FILES at its new place lists the (empty) directory.
    EXPECT_GT(CountColour(LoadShot(dir / "files.png"), 4, 100, 200, 540, 217), 0);
}

TEST(RastrumMenu, ChdirShowsThePathInTheHeaderBand) {
    TempDir dir;
    fs::create_directory(dir / "WORKING.DIR");
    const fs::path start = dir / "WORKING.DIR";
    auto r = RunRastrum(ToMenu() + "shot before.png\n" + Choose(Chdir) + "wait 300\nshot dialog.png\n" +
                            Enter("C:\\NO\\SUCH\\DIR") + Enter("C:\\") + "wait 500\nshot after.png\n",
                        start);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ExpectRefusals(r.out, 1);
    const Shot dialog = LoadShot(start / "dialog.png");
    EXPECT_EQ(dialog.At(185, 300), 1); // the blue box
    EXPECT_GT(CountColour(dialog, 6, 227, 350, 227 + 21 * 8, 359), 0);
    EXPECT_GT(CountColour(dialog, 6, 207, 300, 207 + 28 * 8, 309), 0);

    const Shot before = LoadShot(start / "before.png");
    const Shot after = LoadShot(start / "after.png");
    // "C:\" in light cyan on dark grey; START's longer line still shows right of x 180.
    ExpectTextWidth(after, 11, 10, 40, 3, 180);
    // The black copy lies under the light cyan one, which stands a pixel lower and to the right.
    const Box light = BoxOf(after, 11, 5, 35, 40, 55), dark = BoxOf(after, 0, 5, 35, 40, 55);
    EXPECT_EQ(light.x1, dark.x1 + 1) << "light cyan copy a pixel right of the black one";
    EXPECT_EQ(light.y1, dark.y1 + 1) << "light cyan copy a pixel below the black one";
    ASSERT_GT(DosPath(start).size(), 22u);
    EXPECT_EQ(Patch(after, 181, 40, 400, 49), Patch(before, 181, 40, 400, 49));
    EXPECT_EQ(ColoursIn(after, 40, 40, 180, 50), std::set<int>{8});
    EXPECT_EQ(after.At(185, 300), before.At(185, 300)); // the box is gone
}

// A CHDIR then EXIT, from a start directory deeper than 28 characters: the dissolve, exit code 0.
TEST(RastrumMenu, ExitReturnsToTheFullStartDirectory) {
    TempDir dir;
    const fs::path start = dir / "A.START.DIRECTORY.DEEPER.THAN.THE.FIELD";
    fs::create_directories(start);
    ASSERT_GT(DosPath(start).size(), 28u);
    auto r = RunRastrum(ToMenu() + Choose(Chdir) + Enter("C:\\") + Choose(Exit) + "wait 60000\n", start);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto events = Events(r.out);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "exit");
    EXPECT_EQ(events.back().value, 0);
    EXPECT_EQ(r.err.find("Runtime error"), std::string::npos) << r.err;
}

// What an accepted path means for LOAD and FILES: a 28-character path and its "\" fit the prefix; an
// empty text empties the prefix but keeps the directory chosen last; a relative path is looked for once
// more below the new current directory.
TEST(RastrumMenu, ChdirPrefixForLoadAndFiles) {
    enum class Typed { FullPathOf28, EmptyAfterFullPath, Relative };
    struct Case {
        const char* what;
        Typed typed;
        bool found; // LOAD ABC finds the icon and FILES lists it
    };
    const std::vector<Case> cases{{"a path of 28 characters", Typed::FullPathOf28, true},
                                  {"an empty text after an accepted path", Typed::EmptyAfterFullPath, true},
                                  {"a relative path", Typed::Relative, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::size_t base = DosPath(dir.path).size();
        if (base + 2 > 28) GTEST_SKIP() << "temporary directory too deep for the 28-character field";
        // A directory whose DOS path is exactly 28 characters long, or one of a single letter.
        const std::size_t room = 28 - base - 1;
        std::string name = room <= 8 ? std::string(room, 'D') : std::string(room - 4, 'D') + ".EEE";
        if (c.typed != Typed::FullPathOf28) name = "S";
        const fs::path icons = dir / name;
        fs::create_directory(icons);
        const PixelGrid grid = Pattern();
        WriteBytes(icons / "ABC.ICO", IconBytes(grid));
        const std::string path = DosPath(icons);
        std::string typing = Choose(Chdir) + Enter(c.typed == Typed::Relative ? name : path);
        if (c.typed == Typed::FullPathOf28) {
            ASSERT_EQ(path.size(), 28u);
        }
        if (c.typed == Typed::EmptyAfterFullPath) typing += Choose(Chdir) + Enter("");
        auto r = RunRastrum(ToMenu() + typing + LoadName("ABC") + "shot loaded.png\n" + Choose(Files) +
                                "wait 1000\nshot files.png\n",
                            dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ExpectRefusals(r.out, c.found ? 0 : 1); // the directory is always accepted
        EXPECT_EQ(IconBoxOf(LoadShot(dir / "loaded.png")), c.found ? grid : PixelGrid{});
        const Shot files = LoadShot(dir / "files.png");
        EXPECT_EQ(CountColour(files, 12, 10, 70, 40, 78) > 0, c.found);     // ABC at the top of the list
        EXPECT_EQ(CountColour(files, 4, 100, 200, 540, 217) > 0, !c.found); // the empty-directory message
    }
}

// RASTRUM's hit rectangles are tested strictly: a press on any of their edges chooses nothing, so no
// command runs and the screen stays as it was; a press just inside a corner chooses (SAVE before any
// LOAD: the refusal tone).
TEST(RastrumMenu, PressesOnTheEdgesOfTheHitRectanglesChooseNothing) {
    struct HitRectangle {
        int x1, y1, x2, y2;
    };
    const std::array<HitRectangle, 6> hits{{{110, 125, 160, 145},
                                            {175, 125, 225, 145},
                                            {110, 160, 160, 180},
                                            {175, 160, 225, 180},
                                            {110, 195, 160, 215},
                                            {175, 195, 225, 215}}};
    std::ostringstream s;
    s << ToMenu() << "shot before.png\n";
    for (const HitRectangle& h : hits) {
        const int mx = (h.x1 + h.x2) / 2, my = (h.y1 + h.y2) / 2;
        for (const Point& p : {Point{h.x1, my}, Point{h.x2, my}, Point{mx, h.y1}, Point{mx, h.y2}})
            s << "move " << p.x << " " << p.y << "\nclick left 20\nwait 50\n";
    }
    s << "wait 1000\nshot after.png\nmove 176 126\nclick left 20\nwait 1500\nmove 224 144\nclick left "
         "20\nwait 1500\n";
    TempDir dir;
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Patch(LoadShot(dir / "after.png"), 0, 0, 639, 479),
              Patch(LoadShot(dir / "before.png"), 0, 0, 639, 479));
    ExpectRefusals(r.out, 2); // only the two presses just inside SAVE's corners
}

// The right button does not place the moving menu: only the left one does. After a MOVE the cursor
// starts at the same place inside the window as at home, (65, 65) from its origin.
TEST(RastrumMenu, OnlyTheLeftButtonPlacesTheMenuAndTheCursorStartsInsideIt) {
    TempDir dir;
    auto r = RunRastrum(ToMenu() + Choose(Move) +
                            "move 639 479\nwait 200\nclick right 50\nwait 500\nmove 200 150\nwait 200\n" +
                            "click left 50\nwait 500\nshot moved.png\nscreen moved-seen.png\n",
                        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The cursor at (200, 150) when the left button came: origin (100, 50).
    const Shot moved = LoadShot(dir / "moved.png");
    ExpectMenuAt(moved, 100, 50);
    EXPECT_EQ(moved.At(390 + 100, 240 + 100), 8) << "not placed where the right button was pressed";
    // Row 8 of the hand at the start place (165, 165) moved by the origin: black, white from the hot
    // spot's column on, black.
    const Shot seen = LoadShot(dir / "moved-seen.png");
    const std::array<Probe, 4> hand{{{264, 223, 0, "the hand's left edge"},
                                     {265, 223, 15, "the hand's hot spot column"},
                                     {266, 223, 15, "the hand"},
                                     {267, 223, 0, "the hand's outline"}}};
    ExpectShows(seen, hand);
    EXPECT_NE(Patch(seen, 260, 215, 275, 230), Patch(moved, 260, 215, 275, 230)) << "no cursor there";
}

// EXIT's dissolve paints black blocks of 6 x 6 pixels: midway, every black run across or down the
// dark grey ground at the bottom of the screen is at least 6 pixels long.
TEST(RastrumMenu, ExitDissolvesInBlocksOfSixBySix) {
    TempDir dir;
    std::ostringstream s;
    s << ToMenu() << "move " << Exit.x << " " << Exit.y << "\nclick left 50\nwait 900\nshot d1.png\n"
      << "wait 300\nshot d2.png\nwait 60000\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    constexpr int X1 = 1, Y1 = 401, X2 = 638, Y2 = 478;
    int runs = 0;
    for (const char* name : {"d1.png", "d2.png"}) {
        SCOPED_TRACE(name);
        const Shot d = LoadShot(dir / name);
        // Runs that touch the region's edge may go on outside it.
        for (int y = Y1; y <= Y2; ++y)
            for (int x = X1; x <= X2; ++x) {
                if (d.At(x, y) != 0 || d.At(x - 1, y) == 0) continue;
                int end = x;
                while (end + 1 <= X2 && d.At(end + 1, y) == 0) ++end;
                if (x == X1 || end == X2) continue;
                ++runs;
                EXPECT_GE(end - x + 1, 6) << "across at (" << x << ", " << y << ")";
            }
        for (int x = X1; x <= X2; ++x)
            for (int y = Y1; y <= Y2; ++y) {
                if (d.At(x, y) != 0 || d.At(x, y - 1) == 0) continue;
                int end = y;
                while (end + 1 <= Y2 && d.At(x, end + 1) == 0) ++end;
                if (y == Y1 || end == Y2) continue;
                ++runs;
                EXPECT_GE(end - y + 1, 6) << "down at (" << x << ", " << y << ")";
            }
    }
    EXPECT_GT(runs, 20) << "shots taken before or after the dissolve";
}
