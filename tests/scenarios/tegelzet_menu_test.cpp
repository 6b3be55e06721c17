// TEGELZET's main menu: strict hit tests, the press animation, MOVE, and the INFO page.
// A VIEW in an empty directory sounds 600 Hz: that tone tells that VIEW was chosen.
#include "tegelzet_scenario.h"

using namespace tegelzet_scenario;

namespace {

bool ViewChosen(const ProcessResult& result) {
    for (const Event& tone : Tones(result.out))
        if (tone.value == 600) return true;
    return false;
}

} // namespace

// Presses that must choose nothing: the edges of VIEW's hit rectangle (110, 125) to (160, 145), the
// margin between its hit rectangle and its drawn outline, and the other two buttons.
TEST(TegelzetMenu, PressesThatChooseNothing) {
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"left edge", "move 110 135\nclick left 300\n"},
        {"right edge", "move 160 135\nclick left 300\n"},
        {"top edge", "move 135 125\nclick left 300\n"},
        {"bottom edge", "move 135 145\nclick left 300\n"},
        {"margin below", "move 135 148\nclick left 300\n"},
        {"between buttons", "move 167 135\nclick left 300\n"},
        {"right button", "move 135 135\nclick right 300\n"},
        {"middle button", "move 135 135\nclick middle 300\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto result = RunTegelzet(std::string(StartUp) + c.script + "wait 2000\nshot s.png\n", dir.path);
        ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
        EXPECT_FALSE(ViewChosen(result)) << c.what;
        Shot s = LoadShot(dir / "s.png");
        EXPECT_EQ(s.At(120, 108), 1) << c.what;                          // the window is still open
        EXPECT_GT(CountColour(s, 12, 110, 125, 160, 145), 20) << c.what; // VIEW still raised
    }
}

TEST(TegelzetMenu, JustInsideTheEdgeChooses) {
    for (Point p : {Point{111, 126}, Point{159, 144}}) {
        TempDir dir;
        auto result = RunTegelzet(std::string(StartUp) + "move " + std::to_string(p.x) + " " +
                                      std::to_string(p.y) + "\nclick left 50\nwait 2000\n",
                                  dir.path);
        EXPECT_TRUE(ViewChosen(result)) << p.x << "," << p.y << result.out;
    }
}

// A click let go before the program read the buttons (a tap, a press and release in one event batch)
// still chooses, where it was made even when the pointer has moved on by the reading.
TEST(TegelzetMenu, AClickWithoutHoldChooses) {
    for (const char* click :
         {"click left 0\n", "press left\nrelease left\n", "click left 0\nmove 400 400\n"}) {
        TempDir dir;
        auto result = RunTegelzet(std::string(StartUp) + "move 135 135\n" + click + "wait 2000\n", dir.path);
        EXPECT_TRUE(ViewChosen(result)) << click << result.out;
    }
}

// With the left button held, a slide onto a button chooses it at the poll that sees it there.
TEST(TegelzetMenu, SlidingOntoAButtonWithTheButtonHeld) {
    TempDir dir;
    auto result = RunTegelzet(
        std::string(StartUp) + "move 167 135\npress left\nwait 500\nmove 135 135\nwait 2000\nrelease left\n",
        dir.path);
    ASSERT_TRUE(ViewChosen(result)) << result.out;
    // Chosen at 1500 ms; the animation takes 700 ms before the command runs.
    EXPECT_GE(Tones(result.out).front().time, 1500 + 700);
    EXPECT_LT(Tones(result.out).front().time, 1500 + 1200);
}

// The chosen button is shown pressed for 500 ms, then raised with a red label for 200 ms.
TEST(TegelzetMenu, PressAnimation) {
    TempDir dir;
    auto result =
        RunTegelzet(std::string(StartUp) +
                        "move 135 135\nclick left 50\nwait 250\nshot pressed.png\nwait 350\nshot raised.png\n"
                        "wait 2000\n",
                    dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot pressed = LoadShot(dir / "pressed.png");
    Shot raised = LoadShot(dir / "raised.png");
    // Pressed: dark top and right bevel, light left and bottom, the label red and one pixel further.
    EXPECT_EQ(pressed.At(130, 125), 0);
    EXPECT_EQ(pressed.At(160, 135), 0);
    EXPECT_EQ(pressed.At(110, 135), 15);
    EXPECT_EQ(pressed.At(130, 145), 15);
    EXPECT_EQ(CountColour(pressed, 12, 106, 121, 164, 149), 0);
    EXPECT_GT(CountColour(pressed, 4, 106, 121, 164, 149), 20);
    // The label of "VIEW" starts at (120, 132) raised, at (121, 133) pressed.
    // Raised again with the red label.
    EXPECT_EQ(raised.At(130, 125), 15);
    EXPECT_EQ(raised.At(110, 135), 0);
    EXPECT_GT(CountColour(raised, 4, 106, 121, 164, 149), 20);
    EXPECT_EQ(CountColour(raised, 12, 106, 121, 164, 149), 0);
    const Box up = BoxOf(raised, 4, 106, 121, 164, 149), down = BoxOf(pressed, 4, 106, 121, 164, 149);
    EXPECT_EQ(down.x1, up.x1 + 1);
    EXPECT_EQ(down.y1, up.y1 + 1);
    EXPECT_GE(up.x1, 120);
    EXPECT_GE(up.y1, 132);
    // The other buttons keep their light red labels.
    EXPECT_GT(CountColour(raised, 12, 175, 125, 225, 145), 20);
    // The command starts after both.
    ASSERT_TRUE(ViewChosen(result));
    EXPECT_GE(Tones(result.out).front().time, 1000 + 700);
}

// The cursor is shown while the menu waits, so the monitor differs from video memory at the cursor.
TEST(TegelzetMenu, CursorIsShownWhileTheMenuWaits) {
    TempDir dir;
    auto result = RunTegelzet(std::string(StartUp) + "shot m.png\nscreen s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_FALSE(SameImage(LoadShot(dir / "m.png"), LoadShot(dir / "s.png")));
}

TEST(TegelzetMenu, MoveToBothExtremesAndChooseAfterwards) {
    struct Case {
        const char* what;
        Point target; // where the pointer is sent; the driver clamps it
        Point origin; // the menu origin that follows
    };
    for (const Case& c : {Case{"lowest", {639, 479}, {380, 230}}, Case{"highest", {0, 0}, {-95, -95}}}) {
        TempDir dir;
        const std::string script =
            std::string(StartUp) + Choose(Move) + "shot moving.png\nscreen moving_screen.png\n" + "move " +
            std::to_string(c.target.x) + " " + std::to_string(c.target.y) +
            "\nwait 200\nclick left 50\nwait 1000\nshot moved.png\nscreen moved_screen.png\n" +
            Choose(View, c.origin.x, c.origin.y) + "wait 1000\n";
        auto result = RunTegelzet(script, dir.path);
        ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
        // While moving, the white outline of the window face follows the pointer, which starts at the
        // window's old corner; the cursor itself is not shown.
        Shot moving = LoadShot(dir / "moving.png");
        EXPECT_EQ(moving.At(100, 150), 15) << c.what;
        EXPECT_EQ(moving.At(235, 150), 15) << c.what;
        EXPECT_EQ(moving.At(150, 225), 15) << c.what;
        EXPECT_EQ(moving.At(120, 108), Pattern9(120, 108)) << c.what; // the window is closed
        EXPECT_TRUE(SameImage(moving, LoadShot(dir / "moving_screen.png"))) << c.what;

        Shot moved = LoadShot(dir / "moved.png");
        const int x = c.origin.x + 100, y = c.origin.y + 100;
        EXPECT_EQ(moved.At(x + 20, y + 8), 1) << c.what;   // title bar
        EXPECT_EQ(moved.At(x, y + 50), 1) << c.what;       // frame
        EXPECT_EQ(moved.At(x + 135, y + 50), 1) << c.what; // frame, right side
        EXPECT_EQ(moved.At(x + 7, y + 22), 7) << c.what;   // VIEW face
        EXPECT_GT(CountColour(moved, 12, x + 5, y + 20, x + 65, y + 50), 20) << c.what;
        // The cursor shows again at the menu's next poll.
        EXPECT_FALSE(SameImage(moved, LoadShot(dir / "moved_screen.png"))) << c.what;
        if (c.origin.y > 0) {
            // The shadow lies 10 pixels down and right; the hint covers the window's rows 461 to 465.
            EXPECT_EQ(moved.At(x + 50, 458), 0) << c.what;
            EXPECT_EQ(moved.At(x + 3, 458), Pattern9(x + 3, 458)) << c.what;
            EXPECT_EQ(moved.At(x + 50, 463), 0) << c.what;
            EXPECT_EQ(moved.At(x + 140, 463), 0) << c.what;
        }
        // The old place shows the title screen again.
        EXPECT_EQ(moved.At(200, 105), Pattern9(200, 105)) << c.what;
        // A button chosen at the new place.
        EXPECT_TRUE(ViewChosen(result)) << c.what << result.out;
    }
}

TEST(TegelzetMenu, InfoPageLeftOnlyWithTheRightButton) {
    TempDir dir;
    auto result =
        RunTegelzet(std::string(StartUp) + Choose(Info) +
                        "shot info.png\nscreen info_screen.png\nclick left 200\nclick middle 200\n" +
                        "wait 300\nshot still.png\nclick right 50\nwait 500\nshot menu.png\n" + Choose(View),
                    dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot info = LoadShot(dir / "info.png");
    EXPECT_EQ(info.At(20, 20), Pattern9(20, 20));
    EXPECT_EQ(info.At(21, 21), Pattern9(21, 21));
    EXPECT_EQ(info.At(0, 200), 2);
    EXPECT_EQ(info.At(639, 200), 2);
    EXPECT_EQ(info.At(300, 460), 2);
    EXPECT_EQ(info.At(102, 42), 8); // title box
    EXPECT_EQ(info.At(300, 45), 7); // raised outer edge
    EXPECT_EQ(info.At(105, 70), 0);
    EXPECT_EQ(info.At(300, 50), 0); // sunk inner edge
    EXPECT_EQ(info.At(530, 70), 0);
    EXPECT_GT(CountColour(info, 12, 123, 61, 500, 90), 100);
    EXPECT_EQ(info.At(52, 152), 1); // text panel
    EXPECT_EQ(info.At(300, 155), 9);
    EXPECT_EQ(info.At(300, 395), 0);
    EXPECT_EQ(info.At(300, 350), 1);
    EXPECT_GT(CountColour(info, 11, 80, 180, 560, 272), 500); // eight lines of light cyan
    EXPECT_EQ(CountColour(info, 11, 80, 273, 560, 380), 0);
    EXPECT_EQ(info.At(151, 417), 8); // banner box
    EXPECT_GT(CountColour(info, 15, 160, 420, 460, 431), 50);
    EXPECT_GT(CountColour(info, 12, 0, 461, 639, 479), 30); // "RECHTERMUISKNOP = MENU"
    EXPECT_EQ(CountColour(info, 13, 0, 461, 639, 479), 0);
    // The menu window was put back before the page was drawn: nothing of it is left.
    EXPECT_EQ(info.At(120, 108), Pattern9(120, 108));

    EXPECT_TRUE(SameImage(info, LoadShot(dir / "info_screen.png"))); // the cursor stays hidden
    EXPECT_TRUE(SameImage(info, LoadShot(dir / "still.png")));
    Shot menu = LoadShot(dir / "menu.png");
    EXPECT_EQ(menu.At(120, 108), 1); // the menu, drawn over the page
    EXPECT_EQ(menu.At(300, 350), 1); // the page stays around it
    EXPECT_GT(CountColour(menu, 13, 0, 461, 639, 479), 30);
    EXPECT_TRUE(ViewChosen(result));
}

// The title screen and the info page are drawn with the video refresh off: sampled every 5 ms, the
// monitor shows the page area (all but the menu window and the status line) black, as it was, or
// finished, never half drawn.
TEST(TegelzetMenu, WholeScreensAppearAtOnce) {
    struct Case {
        const char* what;
        std::string lead; // up to the moment sampling starts
        std::string then; // after sampling, with the page finished and waiting
    };
    const Case cases[] = {
        {"title", "", "shot finished.png\n"},
        {"info", std::string(StartUp) + "shot before.png\nmove 200 170\nclick left 50\nwait 500\n",
         "shot finished.png\n"},
    };
    const int samples = 120;
    for (const Case& c : cases) {
        TempDir dir;
        std::string script = c.lead;
        for (int i = 0; i < samples; ++i) script += "wait 5\nscreen m" + std::to_string(i) + ".png\n";
        auto result = RunTegelzet(script + "wait 1000\n" + c.then, dir.path);
        ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
        const Shot finished = LoadShot(dir / "finished.png");
        const bool hasBefore = fs::exists(dir / "before.png");
        const Shot before = hasBefore ? LoadShot(dir / "before.png") : Shot{};
        auto samePage = [](const Shot& a, const Shot& b) {
            for (int y = 0; y <= 460; ++y)
                for (int x = 0; x < 640; ++x)
                    if ((x < 100 || x > 245 || y < 100 || y > 235) && a.At(x, y) != b.At(x, y)) return false;
            return true;
        };
        int black = 0, done = 0;
        for (int i = 0; i < samples; ++i) {
            const Shot m = LoadShot(dir / ("m" + std::to_string(i) + ".png"));
            const bool isBlack = CountColour(m, 0, 0, 0, 639, 460) == 640 * 461;
            const bool isDone = samePage(m, finished);
            EXPECT_TRUE(isBlack || isDone || (hasBefore && samePage(m, before))) << c.what << " sample " << i;
            black += isBlack;
            done += isDone;
        }
        EXPECT_GT(black, 0) << c.what; // the refresh was off for a while
        EXPECT_GT(done, 0) << c.what;
    }
}
