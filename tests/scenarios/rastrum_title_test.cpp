// RASTRUM's title screen: the drawing, the prompt, the HELP pager and the START and middle-button exits.
#include "rastrum_scenario.h"

#include <map>
#include <string_view>

using namespace rastrum_scenario;

namespace {

// The letter of "DRUK OP LINKER MUISKNOP" (1 to 23) that the prompt has lit: its black line starts
// under the letter at (x + 9, 396), on the dark grey work area.
std::optional<int> LitLetter(const Shot& shot) {
    for (int x = 1; x < 639; ++x)
        if (shot.At(x, 397) == 0) return (x - 119 + 9) / 18 + 1;
    return std::nullopt;
}

// The help page on the screen: which line is at the top (1, 5, 9 or 13), told by the length of that
// line, and the colours of the four lines apart from the blue first copy and the black ground.
struct HelpPage {
    int firstLine = 0;
    std::set<int> colours;
};
HelpPage PageOf(const Shot& shot) {
    HelpPage page;
    std::optional<int> last;
    for (int y = 388; y <= 396; ++y)
        for (int x = 60; x <= 590; ++x)
            if (shot.At(x, y) != 0 && (!last || x > *last)) last = x;
    const std::array<std::pair<int, int>, 4> lengths{{{1, 63}, {5, 57}, {9, 54}, {13, 28}}};
    for (const auto& [line, chars] : lengths)
        if (last && *last > 60 + 8 * (chars - 1) && *last <= 60 + 8 * chars) page.firstLine = line;
    page.colours = ColoursIn(shot, 60, 388, 590, 441);
    page.colours.erase(0);
    page.colours.erase(1);
    return page;
}

// Time to reach the button loop, then a press on HELP.
std::string OpenHelp() {
    std::ostringstream s;
    s << EndPrompt << "move " << Help.x << " " << Help.y << "\nclick left 50\nwait 1000\n";
    return s.str();
}

} // namespace

// The title screen as drawn before the prompt starts: the bands and frame, the bevels, the buttons in
// their sockets and the double-framed box.
constexpr Probe TitleScreen[] = {
    {0, 0, 2, "the header band's green frame, top left corner"},
    {639, 55, 2, "the header band's green frame, bottom right corner"},
    {5, 5, 8, "the whole screen dark grey inside the header band"},
    {320, 56, 0, "the black band, first of its four rows"},
    {320, 57, 0, "the black band, second row"},
    {320, 58, 0, "the black band, third row"},
    {320, 59, 0, "the black band, fourth row"},
    {0, 60, 5, "the work area's magenta frame, top left corner"},
    {639, 479, 5, "the work area's magenta frame, bottom right corner"},
    {320, 470, 8, "the work area dark grey"},
    {300, 11, 7, "the title's bevel light grey on top"},
    {440, 30, 7, "the title's bevel light grey on the right"},
    {190, 30, 0, "the title's bevel black on the left"},
    {300, 45, 0, "the title's bevel black at the bottom"},
    {300, 260, 7, "the banner's bevel light grey on top"},
    {150, 270, 0, "the banner's bevel black on the left"},
    {480, 270, 7, "the banner's bevel light grey on the right"},
    {150, 280, 0, "the banner's bevel black at the bottom"},
    {100, 295, 0, "HELP's socket black on top"},
    {75, 320, 7, "HELP's socket light grey on the left"},
    {520, 335, 7, "START's socket light grey at the bottom"},
    {560, 320, 0, "START's socket black on the right"},
    {145, 320, 0, "HELP's socket black on the right"},
    {100, 335, 7, "HELP's socket light grey at the bottom"},
    {520, 295, 0, "START's socket black on top"},
    {490, 320, 7, "START's socket light grey on the left"},
    {81, 301, 3, "HELP's raised face cyan"},
    {110, 305, 11, "HELP's raised light cyan top edge"},
    {496, 301, 3, "START's raised face cyan"},
    {300, 290, 0, "the box's outer frame black on top"},
    {170, 320, 7, "the box's outer frame light grey on the left"},
    {300, 335, 7, "the box's inner frame light grey at the bottom"},
    {465, 320, 0, "the box's outer frame black on the right"},
    {300, 340, 7, "the box's outer frame light grey at the bottom"},
    {300, 295, 0, "the box's inner frame black on top"},
    {460, 320, 0, "the box's inner frame black on the right"},
    {175, 320, 7, "the box's inner frame light grey on the left"},
    {310, 477, 0, "the prompt's black line ends at its fixed point near the bottom"},
};

// The texts of the title screen, each in its colours at its place.
constexpr Area TitleTexts[] = {
    {200, 15, 439, 44, 10, 1, "the title's light green copies"},
    {200, 15, 439, 44, 3, 1, "the title's cyan shadows"},
    {52, 80, 580, 97, 6, 1, "the first line with its brown shadow"},
    {160, 110, 470, 127, 5, 1, "the second line with its magenta shadow"},
    {135, 140, 500, 157, 4, 1, "the third line with its red shadow"},
    {100, 170, 540, 187, 3, 1, "the fourth line with its cyan shadow"},
    {155, 200, 480, 217, 1, 1, "the fifth line with its blue shadow"},
    {151, 261, 479, 279, 15, 1, "the banner's white glyphs inside its bevel"},
    {151, 261, 479, 279, 7, 1, "the banner's light grey glyphs under the white"},
    {80, 300, 140, 330, 14, 1, "HELP's yellow label"},
    {495, 300, 555, 330, 14, 1, "START's yellow label"},
    {185, 322, 460, 331, 1, 1, "the box's line in blue"},
    {110, 380, 520, 397, 10, 1, "the prompt in light green"},
    {110, 380, 520, 380, 10, 1, "the prompt's light green copy begins on row 380"},
    {111, 381, 520, 381, 2, 1, "the prompt's green copy a row lower"},
};

TEST(RastrumTitle, DrawsTheTitleScreenAndThePrompt) {
    TempDir dir;
    auto r = RunRastrum("wait 1000\nshot title.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot s = LoadShot(dir / "title.png");
    ExpectShows(s, TitleScreen);
    ExpectShows(s, TitleTexts);
    EXPECT_EQ(CountColour(s, 10, 1, 341, 638, 379) + CountColour(s, 2, 1, 341, 638, 379), 0)
        << "nothing of the prompt above row 380";
    // The prompt's first letter stands in column 110 (the second in 128, should the first be lit).
    EXPECT_EQ(RightmostOf(s, 10, 1, 380, 109, 397), std::nullopt) << "nothing of the prompt left of 110";
    EXPECT_EQ(RightmostOf(s, 2, 1, 381, 110, 398), std::nullopt) << "nor of its green copy left of 111";
    const auto leftmost = [&s](int colour, int y1, int y2, int from = 1) {
        for (int x = from; x < 639; ++x)
            if (CountColour(s, colour, x, y1, x, y2) > 0) return x;
        return -1;
    };
    EXPECT_TRUE(leftmost(10, 380, 397) == 110 || leftmost(10, 380, 397) == 128)
        << "the prompt's light green copy begins in column 110";
    EXPECT_TRUE(leftmost(2, 381, 398) == 111 || leftmost(2, 381, 398) == 129)
        << "its green copy a column to the right";
    // The last letter, P, is still as the prompt's first drawing left it: its cell from (506, 380).
    EXPECT_EQ(leftmost(10, 380, 395, 504), 506) << "the prompt's last letter begins in column 506";
    const Area lastLetter[] = {{506, 380, 521, 380, 10, 1, "the prompt's last letter begins on row 380"}};
    ExpectShows(s, lastLetter);
    EXPECT_EQ(CountColour(s, 10, 1, 396, 638, 478), 0) << "nothing of the prompt below row 395";
    EXPECT_TRUE(LitLetter(s).has_value()) << "one letter of the prompt lit, with its black line";
}

// The prompt reads the mouse once per pass, at its start: a click made and let go inside one pass is
// still seen at the start of the next, a press held over the start of a pass ends the prompt there, and
// the lit letter and its line are put back first.
TEST(RastrumTitle, PromptReadsTheMouseAtTheStartOfAPassAndMissesNoClick) {
    TempDir dir;
    std::ostringstream calibrate;
    calibrate << "wait 1000\n";
    for (int i = 0; i < 80; ++i) calibrate << "shot p" << i << ".png\nwait 5\n";
    auto r = RunRastrum(calibrate.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A shot taken while one letter is put back and the next lit shows none.
    std::vector<int> lit;
    for (int i = 0; i < 80; ++i)
        lit.push_back(LitLetter(LoadShot(dir / ("p" + std::to_string(i) + ".png"))).value_or(0));
    // The first change of letter lies between two shots: a new pass read the mouse there.
    int last = -1, change = -1;
    for (int i = 0; i < 80 && change < 0; ++i) {
        if (lit[i] == 0) continue;
        if (last >= 0 && lit[i] != lit[last])
            change = i;
        else
            last = i;
    }
    ASSERT_GE(change, 0) << "the prompt does not move";
    EXPECT_EQ(lit[change], lit[last] % 23 + 1);
    const int before = 1000 + 5 * last;
    const int after = 1000 + 5 * change;

    {
        SCOPED_TRACE("a click inside the pass");
        std::ostringstream s;
        s << "wait " << after + 20 << "\nclick left 40\nshot inside.png\nwait 400\nshot ended.png\n";
        auto run = RunRastrum(s.str(), dir.path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Let go before the next pass began, the prompt still running then.
        EXPECT_TRUE(LitLetter(LoadShot(dir / "inside.png")).has_value());
        const Shot ended = LoadShot(dir / "ended.png");
        EXPECT_EQ(ColoursIn(ended, 1, 380, 638, 400), std::set<int>{8});
        EXPECT_EQ(ColoursIn(ended, 1, 401, 638, 478), std::set<int>{8});
    }
    {
        SCOPED_TRACE("a press over the start of a pass");
        std::ostringstream s;
        s << "wait " << before << "\npress left\nwait " << after - before + 5
          << "\nshot during.png\nrelease left\nwait 400\nshot ended.png\n";
        auto run = RunRastrum(s.str(), dir.path);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The pass that saw the press is still running: its letter is lit.
        EXPECT_EQ(LitLetter(LoadShot(dir / "during.png")), lit[change]);
        const Shot ended = LoadShot(dir / "ended.png");
        EXPECT_EQ(ColoursIn(ended, 1, 380, 638, 400), std::set<int>{8});
        EXPECT_EQ(ColoursIn(ended, 1, 401, 638, 478), std::set<int>{8});
    }
}

// The help box: a black block inside a bevel, light grey on top and to the right, black to the left and
// below.
constexpr Probe HelpBox[] = {
    {55, 445, 0, "the help box's black block"},
    {300, 370, 7, "the help box's bevel light grey on top"},
    {600, 400, 7, "the help box's bevel light grey on the right"},
    {40, 400, 0, "the help box's bevel black on the left"},
    {300, 460, 0, "the help box's bevel black at the bottom"},
};

// HELP and START, pressed (brown label) and raised (yellow label).
constexpr Area HelpPressed[] = {{80, 300, 140, 330, 6, 1, "HELP pressed, with its brown label"}};
constexpr Area HelpRaised[] = {{80, 300, 140, 330, 14, 1, "HELP raised, with its yellow label"}};
constexpr Area StartPressed[] = {{495, 300, 555, 330, 6, 1, "START pressed, with its brown label"}};
constexpr Area StartRaised[] = {{495, 300, 555, 330, 14, 1, "START raised again, with its yellow label"}};

// The icon frame the START steps draw, and the dark grey header band where it is not drawn.
constexpr Probe IconFrame[] = {{588, 8, 9, "the START steps drew the light blue icon frame"}};
constexpr Probe NoIconFrame[] = {{588, 8, 8, "no icon frame: the START steps did not run"}};

TEST(RastrumTitle, HelpPagesThroughTheTextAndStartsAfreshEachTime) {
    TempDir dir;
    std::ostringstream s;
    s << OpenHelp() << "shot page1.png\n";
    for (int page = 2; page <= 6; ++page) s << "click left 1\nwait 300\nshot page" << page << ".png\n";
    s << "click right 1\nwait 300\nshot closed.png\n"
      << "move " << Help.x << " " << Help.y << "\nclick left 50\nwait 1000\nshot again.png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const Shot first = LoadShot(dir / "page1.png");
    ExpectShows(first, HelpBox);
    // The first line's blue copy begins at (60, 388), the light cyan one a pixel lower and to the right.
    const Area placed[] = {
        {60, 388, 590, 388, 1, 1, "the first help line's blue copy begins on row 388"},
        {60, 388, 60, 441, 1, 1, "the help lines' blue copies begin in column 60"},
        {61, 389, 590, 389, 11, 1, "the light cyan copy begins a row lower"},
        {61, 388, 61, 441, 11, 1, "and a column to the right"},
    };
    ExpectShows(first, placed);
    EXPECT_EQ(ColoursIn(first, 50, 380, 590, 387), std::set<int>{0}) << "nothing above the first help line";
    EXPECT_EQ(ColoursIn(first, 50, 380, 59, 450), std::set<int>{0}) << "nothing left of the help lines";
    ExpectShows(first, HelpPressed);
    EXPECT_EQ(CountColour(first, 14, 80, 300, 140, 330), 0) << "no yellow label while HELP is pressed";

    const std::array<int, 5> firstLines{1, 5, 9, 13, 1};
    for (int page = 1; page <= 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const HelpPage shown = PageOf(LoadShot(dir / ("page" + std::to_string(page) + ".png")));
        EXPECT_EQ(shown.firstLine, firstLines[page - 1]);
        if (page < 5) {
            EXPECT_EQ(shown.colours, std::set<int>{11});
        }
    }
    // Line 16 is empty: the fourth page has three lines.
    EXPECT_EQ(ColoursIn(LoadShot(dir / "page4.png"), 60, 433, 590, 441), std::set<int>{0});
    // The fifth page comes in one new colour from 2 to 15, the same on every run.
    const std::set<int> fresh = PageOf(LoadShot(dir / "page5.png")).colours;
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_GE(*fresh.begin(), 2);
    EXPECT_LE(*fresh.begin(), 15);
    EXPECT_EQ(PageOf(LoadShot(dir / "page6.png")).firstLine, 5);
    EXPECT_EQ(PageOf(LoadShot(dir / "page6.png")).colours, fresh);

    // The right button ends the pager: HELP raised again, the last page left in the box.
    const Shot closed = LoadShot(dir / "closed.png");
    ExpectShows(closed, HelpRaised);
    EXPECT_EQ(PageOf(closed).firstLine, 5);
    // HELP again starts at line 1 in light cyan.
    const HelpPage again = PageOf(LoadShot(dir / "again.png"));
    EXPECT_EQ(again.firstLine, 1);
    EXPECT_EQ(again.colours, std::set<int>{11});

    TempDir other;
    auto rerun = RunRastrum(s.str(), other.path);
    ASSERT_EQ(rerun.exitCode, 0) << rerun.err;
    EXPECT_EQ(PageOf(LoadShot(other / "page5.png")).colours, fresh);
}

// The menu window, once drawn over the title screen.
constexpr Probe MenuOverTitle[] = {{101, 101, 1, "the menu window drawn over the title screen"}};

TEST(RastrumTitle, StartFramesTheIconAndShowsTheDirectory) {
    TempDir dir;
    auto r = RunRastrum(ToMenu() + "shot menu.png\n", dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot s = LoadShot(dir / "menu.png");
    // A light blue frame around a black surround.
    EXPECT_EQ(ColoursIn(s, 588, 8, 625, 8), std::set<int>{9});
    EXPECT_EQ(ColoursIn(s, 588, 45, 625, 45), std::set<int>{9});
    EXPECT_EQ(ColoursIn(s, 588, 8, 588, 45), std::set<int>{9});
    EXPECT_EQ(ColoursIn(s, 625, 8, 625, 45), std::set<int>{9});
    EXPECT_EQ(ColoursIn(s, 589, 9, 624, 44), std::set<int>{0});
    // The directory in light cyan at (10, 40).
    const std::string path = DosPath(dir.path);
    ExpectTextWidth(s, 11, 10, 40, path.size(), 630);
    // START is raised again and the menu window is drawn over the title screen.
    ExpectShows(s, StartRaised);
    ExpectShows(s, MenuOverTitle);
    EXPECT_TRUE(MenuAtHome(s));
}

TEST(RastrumTitle, MiddleButtonSkipsStart) {
    TempDir dir;
    auto r = RunRastrum(std::string(EndPrompt) + "click middle 50\nwait 500\nshot menu.png\n" +
                            LoadName("NONE") + "shot loaded.png\n",
                        dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot menu = LoadShot(dir / "menu.png");
    ExpectShows(menu, MenuOverTitle, " at once, after the middle button");
    EXPECT_EQ(ColoursIn(menu, 588, 8, 625, 45), std::set<int>{8}) << "no icon frame, no black surround";
    EXPECT_EQ(CountColour(menu, 11, 10, 40, 630, 50), 0) << "no directory line";
    // LOAD blackens the icon surround, but no frame appears.
    const Shot loaded = LoadShot(dir / "loaded.png");
    EXPECT_EQ(ColoursIn(loaded, 589, 9, 624, 44), std::set<int>{0});
    constexpr Probe noFrame[] = {
        {588, 8, 8, "no icon frame after the middle button, top left corner"},
        {625, 45, 8, "no icon frame after the middle button, bottom right corner"},
    };
    ExpectShows(loaded, noFrame);
    ExpectRefusals(r.out, 1);
}

// Presses on the edges of the buttons, and the right button, do nothing; the loop still answers after.
TEST(RastrumTitle, ButtonEdgesAndTheRightButtonDoNothing) {
    TempDir dir;
    const std::array<Point, 9> edges{{{85, 315},
                                      {135, 315},
                                      {140, 315},
                                      {110, 305},
                                      {110, 325},
                                      {500, 315},
                                      {550, 315},
                                      {525, 305},
                                      {525, 325}}};
    std::ostringstream s;
    s << EndPrompt;
    for (const Point& p : edges) s << "move " << p.x << " " << p.y << "\nclick left 50\nwait 700\n";
    s << "move " << Start.x << " " << Start.y << "\nclick right 50\nwait 700\nshot untouched.png\n"
      << "click left 50\nwait 1000\nshot started.png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot untouched = LoadShot(dir / "untouched.png");
    constexpr Probe nothingDone[] = {
        {100, 420, 8, "no help box: no press on an edge opened HELP"},
        NoIconFrame[0],
    };
    ExpectShows(untouched, nothingDone);
    EXPECT_FALSE(MenuAtHome(untouched)) << "no menu: the right button on START does not start";
    ExpectShows(untouched, HelpRaised);
    const Shot started = LoadShot(dir / "started.png");
    ExpectShows(started, IconFrame, " after the edges, the loop still answers");
    EXPECT_TRUE(MenuAtHome(started));
}

// Start-up without the machine it needs: the mouse message before anything else, or the graphics
// library's message at the first drawing.
TEST(RastrumTitle, StartUpWithoutMouseDriverOrVga) {
    struct Case {
        const char* option;
        const char* message;
    };
    const std::vector<Case> cases{
        {"--no-mouse-driver", ">>>FOUT: Muis-driver niet gevonden. Terug naar DOS."},
        {"--iret-mouse-driver", ">>>FOUT: Muis-driver niet gevonden. Terug naar DOS."},
        {"--no-vga", "BGI Error: Graphics not initialized (use InitGraph)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        TempDir dir;
        auto r = RunRastrum("wait 1000\n", dir.path, {c.option});
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << r.out << r.err;
    }
}

// The pager ends on a reading with the right button down; the button loop then tests START and the
// middle button against that same reading, not a fresh one. The buttons are let go again long before
// the page the left button asked for has been drawn, so only the pager's reading can still hold them.
TEST(RastrumTitle, AfterHelpTheButtonLoopUsesThePagersLastReading) {
    struct Case {
        const char* buttons;
        bool started;  // the START steps ran: the icon frame is drawn
        int firstLine; // the page left in the help box
    };
    const std::vector<Case> cases{
        {"left right", true, 5},    // one more page, then START at once
        {"middle right", false, 1}, // no page; the title screen returns without the START steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        std::istringstream names(c.buttons);
        std::string a, b;
        names >> a >> b;
        TempDir dir;
        std::ostringstream s;
        s << OpenHelp() << "move " << Start.x << " " << Start.y << "\nwait 100\npress " << a << "\npress "
          << b << "\nwait 3\nrelease " << a << "\nrelease " << b << "\nwait 2000\nshot after.png\n";
        auto r = RunRastrum(s.str(), dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Shot after = LoadShot(dir / "after.png");
        EXPECT_TRUE(MenuAtHome(after));
        ExpectShows(after, c.started ? IconFrame : NoIconFrame);
        EXPECT_EQ(PageOf(after).firstLine, c.firstLine);
        ExpectShows(after, HelpRaised, " after the pager");
    }
}

// A left button held in the pager turns a page at every reading, without waiting for a release.
TEST(RastrumTitle, AHeldLeftButtonTurnsSeveralPages) {
    TempDir dir;
    std::ostringstream s;
    s << OpenHelp() << "press left\n";
    for (int i = 0; i < 20; ++i) s << "wait 20\nshot h" << i << ".png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<int> lines;
    for (int i = 0; i < 20; ++i) {
        const int line = PageOf(LoadShot(dir / ("h" + std::to_string(i) + ".png"))).firstLine;
        if (line != 0 && (lines.empty() || lines.back() != line)) lines.push_back(line);
    }
    // At least three pages in turn during the one press, in the order of the text.
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i], (lines[i - 1] + 3) % 16 + 1) << i;
}

// The cursor through the title screen: hidden during the prompt, the hand in the button loop, hidden
// while the pager runs, back after it, and shown by the menu's first poll after START.
TEST(RastrumTitle, TheCursorIsShownOnlyWhileAButtonCanBeChosen) {
    TempDir dir;
    std::ostringstream s;
    s << "wait 1000\nshot prompt.png\nscreen prompt-seen.png\n"
      << EndPrompt << "shot loop.png\nscreen loop-seen.png\n"
      << "move " << Help.x << " " << Help.y
      << "\nclick left 50\nwait 1000\nshot pager.png\nscreen pager-seen.png\n"
      << "click right 50\nwait 500\nshot back.png\nscreen back-seen.png\n"
      << "move " << Start.x << " " << Start.y
      << "\nclick left 50\nwait 1000\nshot menu.png\nscreen menu-seen.png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    struct Case {
        const char* phase;
        std::optional<Point> cursor; // where the hand's hot spot is, when it is shown
    };
    const std::vector<Case> cases{
        {"prompt", std::nullopt}, {"loop", Point{320, 310}}, {"pager", std::nullopt},
        {"back", Help},           {"menu", Point{165, 165}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        const Shot memory = LoadShot(dir / (std::string(c.phase) + ".png"));
        const Shot seen = LoadShot(dir / (std::string(c.phase) + "-seen.png"));
        if (!c.cursor) {
            EXPECT_EQ(Patch(seen, 0, 0, 639, 479), Patch(memory, 0, 0, 639, 479));
            continue;
        }
        // Row 8 of the hand is all drawn: black, then white from the hot spot's column on (6DB6).
        const Point p = *c.cursor;
        const Probe hand[] = {
            {p.x - 1, p.y + 8, 0, "the hand shown there: black left of the hot spot's column"},
            {p.x, p.y + 8, 15, "the hand shown there: white in the hot spot's column"},
            {p.x + 1, p.y + 8, 15, "the hand shown there: white one column on"},
            {p.x + 2, p.y + 8, 0, "the hand shown there: black two columns on"},
        };
        ExpectShows(seen, hand);
    }
}

// The help text, character by character: each character cell of the four pages shows the same picture
// wherever the text has the same character and different pictures for different characters, and
// nothing stands after a line's last character.
TEST(RastrumTitle, HelpShowsTheHelpTextCharacterByCharacter) {
    const std::array<std::string_view, 16> text{
        "Dit programma zet window-icons om naar in turbo-pascal leesbare",
        "images, die met behulp van het hoofdprogramma TEKENBUS.",
        "weer kunnen worden ingelezen en verwerkt kunnen worden",
        "in zelf gemaakte tekeningen.",
        "Window-icons zijn 766 bytes lang en 32 x 32 pixels groot.",
        "Na het converteren naar een pascal image zijn deze 518 bytes",
        "lang, het aantal pixels blijft hetzelfde n.l.32 x 32.",
        "Met de load functie wordt tegelijk de broncode van elk icon",
        "op het scherm afgedrukt in de orginele VGA 16 kleuren.",
        "Het window-icon wordt rechtsboven getekend.",
        "Het hele programma is uitsluitend met de muis te bedienen.",
        "Om een andere directory te zoeken waarin icons staan",
        "gebruikt men de CHDIR toets.",
        "Het hele menu is te verplaatsen met de MOVE toets.",
        "Na het saven krijgt het imagebestand de extensie .ktp",
        "",
    };
    TempDir dir;
    std::ostringstream s;
    s << OpenHelp() << "shot page0.png\n";
    for (int page = 1; page < 4; ++page) s << "click left 1\nwait 300\nshot page" << page << ".png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A character at (x, y) is a blue copy there and a light cyan one a pixel lower and to the right;
    // columns x + 1 to x + 7 and rows y + 1 to y + 8 belong to that character alone.
    std::map<char, std::vector<int>> cells;
    for (int page = 0; page < 4; ++page) {
        const Shot shot = LoadShot(dir / ("page" + std::to_string(page) + ".png"));
        for (int n = 0; n < 4; ++n) {
            const std::string_view line = text[static_cast<std::size_t>(4 * page + n)];
            const int y = 388 + 15 * n;
            SCOPED_TRACE("line " + std::to_string(4 * page + n + 1));
            for (std::size_t j = 0; j < line.size(); ++j) {
                const int x = 60 + 8 * static_cast<int>(j);
                const auto cell = Patch(shot, x + 1, y + 1, x + 7, y + 8);
                const auto [known, fresh] = cells.emplace(line[j], cell);
                if (!fresh) {
                    EXPECT_EQ(known->second, cell) << "'" << line[j] << "' at " << j;
                }
            }
            const int end = 60 + 8 * static_cast<int>(line.size()) + 1;
            EXPECT_EQ(ColoursIn(shot, end, y, 590, y + 8), std::set<int>{0}) << "after the line";
        }
    }
    for (auto a = cells.begin(); a != cells.end(); ++a)
        for (auto b = std::next(a); b != cells.end(); ++b)
            EXPECT_NE(a->second, b->second) << "'" << a->first << "' and '" << b->first << "'";
}

// HELP and START show their pressed button, with a brown label, for 500 ms before they act.
TEST(RastrumTitle, HelpAndStartShowTheirPressedButtonForHalfASecond) {
    TempDir dir;
    std::ostringstream s;
    s << EndPrompt << "move " << Help.x << " " << Help.y
      << "\nclick left 50\nwait 200\nshot help-pressed.png\n"
      << "wait 500\nshot help-open.png\nclick right 50\nwait 500\n"
      << "move " << Start.x << " " << Start.y << "\nclick left 50\nwait 200\nshot start-pressed.png\n"
      << "wait 500\nshot started.png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Shot helpPressed = LoadShot(dir / "help-pressed.png");
    ExpectShows(helpPressed, HelpPressed);
    constexpr Probe noHelpBoxYet[] = {{55, 445, 8, "no help box while HELP shows pressed"}};
    ExpectShows(helpPressed, noHelpBoxYet);
    constexpr Probe helpBoxNow[] = {{55, 445, 0, "the help box once the half second is over"}};
    ExpectShows(LoadShot(dir / "help-open.png"), helpBoxNow);
    const Shot startPressed = LoadShot(dir / "start-pressed.png");
    ExpectShows(startPressed, StartPressed);
    ExpectShows(startPressed, NoIconFrame, " yet, while START shows pressed");
    const Shot started = LoadShot(dir / "started.png");
    EXPECT_EQ(CountColour(started, 6, 495, 300, 555, 330), 0)
        << "START's brown label gone after the half second";
    ExpectShows(started, StartRaised);
    ExpectShows(started, IconFrame);
}

// The fixed texts of the title screen, the directory dialog and the empty file list, character by
// character: the same character looks the same wherever it stands, different characters differ.
TEST(RastrumTitle, FixedTextsCharacterByCharacter) {
    TempDir dir;
    auto r =
        RunRastrum("wait 1000\nshot title.png\n" + ToMenu() + Choose(Chdir) + "wait 300\nshot dialog.png\n" +
                       Enter("") + Choose(Files) + "wait 2000\nshot files.png\n",
                   dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const scenario_support::ScreenTexts screens{
        {"title.png",
         {{52, 80, "CONVERTEERT WINDOW-ICONS NAAR", 18, 2, 14, 6},
          {160, 110, "PASCAL IMAGE-FILE", 18, 2, 13, 5},
          {135, 140, "MET DE EXTENSIE .KTP", 18, 2, 12, 4},
          {100, 170, "RESOLUTIE 32 x 32 PIXELS", 18, 2, 11, 3},
          {155, 200, "MAXIMAAL 999 ICONS", 18, 2, 9, 1},
          {185, 322, "LEES ONDER DE HELPTOETS VOOR INFO", 8, 1, 0, 1}}},
        {"dialog.png",
         {{207, 300, "GEEF VOLEDIGE PADNAAM WAARIN", 8, 1, 0, 6},
          {227, 350, "DE WINDOW ICONS STAAN", 8, 1, 0, 6}}},
        {"files.png",
         {{100, 200, "IN DEZE DIRECTORY ZITTEN", 18, 2, 12, 4},
          {160, 230, "GEEN WINDOW ICONS", 18, 2, 12, 4},
          {200, 322, "DRUK MUISKNOP", 18, 2, 11, 3}}},
    };
    scenario_support::ExpectCharactersAlike(dir.path, screens);
}

// The cursor is held in the band 305..325 of the buttons: pushed far above or below it, it stops on the
// band's edge row.
TEST(RastrumTitle, TheCursorStopsOnTheEdgesOfTheButtonBand) {
    TempDir dir;
    std::ostringstream s;
    s << EndPrompt << "move " << Help.x << " 0\nwait 200\nscreen top.png\n"
      << "move " << Start.x << " 479\nwait 200\nscreen bottom.png\n";
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    struct Case {
        const char* shot;
        Point cursor;
    };
    for (const Case& c : {Case{"top.png", {Help.x, 305}}, Case{"bottom.png", {Start.x, 325}}}) {
        SCOPED_TRACE(c.shot);
        // Row 8 of the hand: black, then white from the hot spot's column on.
        const Shot seen = LoadShot(dir / c.shot);
        const Point p = c.cursor;
        const std::array<Probe, 4> hand{{{p.x - 1, p.y + 8, 0, "the hand's left edge"},
                                         {p.x, p.y + 8, 15, "the hand's hot spot column"},
                                         {p.x + 1, p.y + 8, 15, "the hand"},
                                         {p.x + 2, p.y + 8, 0, "the hand's outline"}}};
        ExpectShows(seen, hand);
    }
}

// Every round through the help text comes in one colour from 2 to 15, never the blue of the first
// copies: forty rounds, each seen on its first page.
TEST(RastrumTitle, EveryRoundOfHelpComesInAColourFromTwoToFifteen) {
    TempDir dir;
    constexpr int Rounds = 40;
    std::ostringstream s;
    s << OpenHelp();
    for (int round = 1; round <= Rounds; ++round) {
        for (int page = 1; page <= 4; ++page) s << "click left 1\nwait 300\n";
        s << "shot round" << round << ".png\n";
    }
    auto r = RunRastrum(s.str(), dir.path);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        const HelpPage shown = PageOf(LoadShot(dir / ("round" + std::to_string(round) + ".png")));
        EXPECT_EQ(shown.firstLine, 1);
        ASSERT_EQ(shown.colours.size(), 1u) << "one colour apart from the blue copy";
        EXPECT_GE(*shown.colours.begin(), 2);
        EXPECT_LE(*shown.colours.begin(), 15);
    }
}
