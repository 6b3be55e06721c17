// TEGELZET from start-up to EXIT: the title screen with the menu over it, the machines it refuses to
// run on, and the way out.
#include "tegelzet_scenario.h"

using namespace tegelzet_scenario;

// The title screen: pattern 9 in dark grey where nothing else is drawn, inside a blue frame.
std::vector<Probe> TitleScreen() {
    std::vector<Probe> probes;
    for (const Point p : {Point{20, 20}, Point{21, 20}, Point{22, 20}, Point{22, 21}, Point{600, 400},
                          Point{601, 401}, Point{300, 450}, Point{301, 451}})
        probes.push_back({p.x, p.y, Pattern9(p.x, p.y), "the title screen's pattern 9 in dark grey"});
    for (const Point p :
         {Point{0, 0}, Point{639, 0}, Point{0, 300}, Point{639, 300}, Point{300, 0}, Point{300, 460}})
        probes.push_back({p.x, p.y, 1, "the blue frame round the screen"});
    probes.push_back({151, 341, 8, "the banner's dark grey box"});
    probes.push_back({300, 340, 7, "the banner's light grey line"});
    probes.push_back({150, 350, 0, "black outside the banner's box"});
    return probes;
}

constexpr Area TitleTexts[] = {
    {265, 155, 560, 190, 12, 101, "the title in light red"},
    {130, 270, 520, 290, 5, 51, "the first line in magenta"},
    {158, 300, 490, 320, 2, 51, "the second line in green"},
    {160, 345, 460, 356, 15, 51, "the banner's white text"},
    {161, 346, 461, 356, 7, 51, "the banner's grey text"},
};

// The menu window: black face, blue double frame and title bar, black shadow; the corner squares keep
// the title screen.
std::vector<Probe> MenuWindow() {
    return {
        {120, 108, 1, "the menu's blue title bar"},
        {100, 200, 1, "the outer blue frame, left"},
        {101, 200, 1, "the frame is two pixels wide"},
        {102, 200, 0, "the black face inside the frame"},
        {235, 200, 1, "the blue frame, right"},
        {200, 225, 1, "the blue frame, bottom"},
        {168, 190, 0, "the black face between the buttons"},
        {200, 230, 0, "the black shadow below"},
        {240, 200, 0, "the black shadow to the right"},
        {105, 230, Pattern9(105, 230), "the shadow leaves the lower left corner square to the title screen"},
        {240, 105, Pattern9(240, 105), "and the upper right one"},
    };
}

constexpr Area MenuTitle[] = {{132, 104, 205, 111, 0, 21, "the menu's title in black on the bar"}};

// A raised button round its centre: light grey face, white top and right bevel, black left and bottom
// bevel, a light red label.
std::vector<Probe> RaisedButton(Point b) {
    const int x1 = b.x - 30, y1 = b.y - 15, x2 = b.x + 30, y2 = b.y + 15;
    return {{x1 + 2, y1 + 2, 7, "the button's light grey face"},
            {x1 + 20, y1 + 5, 15, "the white top bevel"},
            {x2 - 5, y1 + 20, 15, "the white right bevel"},
            {x1 + 5, y1 + 20, 0, "the black left bevel"},
            {x1 + 20, y2 - 5, 0, "the black bottom bevel"}};
}

TEST(TegelzetStart, TitleScreenWithTheMenuOverIt) {
    TempDir dir;
    auto result = RunTegelzet(std::string(StartUp) + "shot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot s = LoadShot(dir / "s.png");

    ExpectShows(s, TitleScreen());
    ExpectShows(s, TitleTexts);
    ExpectShows(s, MenuWindow());
    ExpectShows(s, MenuTitle);
    for (const Point b : {View, Save, Chdir, Info, Move, Exit}) {
        const std::string at = " of the button at " + std::to_string(b.x) + ", " + std::to_string(b.y);
        ExpectShows(s, RaisedButton(b), at);
        const Area label[] = {{b.x - 24, b.y - 9, b.x + 24, b.y + 9, 12, 21, "the light red label"}};
        ExpectShows(s, label, at);
    }
    // The hint in light magenta in the status line, and nothing else there.
    const Area hint[] = {{0, 461, 639, 479, 13, 51, "the hint in light magenta"}};
    ExpectShows(s, hint);
    EXPECT_EQ(CountColour(s, 13, 0, 461, 639, 479) + CountColour(s, 0, 0, 461, 639, 479), 640 * 19)
        << "the status line holds the hint on black and nothing else";
}

TEST(TegelzetStart, NoMouseDriverEndsBeforeAnyGraphics) {
    for (const char* option : {"--no-mouse-driver", "--iret-mouse-driver"}) {
        TempDir dir;
        auto result = RunTegelzet("wait 500\nshot s.png\n", dir.path, {option});
        EXPECT_EQ(result.exitCode, 1) << option;
        EXPECT_NE((result.out + result.err).find(">>>FOUT: Muis-driver niet gevonden. Terug naar DOS."),
                  std::string::npos)
            << option << result.out << result.err;
        EXPECT_EQ((result.out + result.err).find("BGI Error"), std::string::npos) << option;
        EXPECT_FALSE(fs::exists(dir / "s.png")) << option;
    }
}

TEST(TegelzetStart, NoVgaEndsAtTheFirstDrawing) {
    TempDir dir;
    auto result = RunTegelzet("wait 500\n", dir.path, {"--no-vga"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE((result.out + result.err).find("BGI Error: Graphics not initialized (use InitGraph)"),
              std::string::npos)
        << result.out << result.err;
}

TEST(TegelzetStart, ExitEndsWithZero) {
    TempDir dir;
    auto result = RunTegelzet(std::string(StartUp) + Choose(Exit) + "wait 30000\n", dir.path);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    auto events = Events(result.out);
    ASSERT_FALSE(events.empty()) << result.out;
    EXPECT_EQ(events.back().what, "exit");
    EXPECT_EQ(events.back().value, 0);
    EXPECT_TRUE(result.err.empty()) << result.err;
    // The exit came after the pressed animation of 700 ms at least.
    EXPECT_GE(events.back().time, 1000 + 700);
}

// The start directory is kept in 30 characters, but EXIT goes back to the whole path: a long start
// path must not turn EXIT into a run-time error.
TEST(TegelzetStart, ExitFromALongStartDirectory) {
    TempDir dir;
    const fs::path deep = dir / "LONGNAME1" / "LONGNAME2" / "LONGNAME3";
    fs::create_directories(deep);
    auto result = RunTegelzet(std::string(StartUp) + Choose(Exit) + "wait 30000\n", deep);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty()) << result.err;
    auto events = Events(result.out);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "exit");
}

// EXIT changes back to the start directory after a CHDIR elsewhere, without a run-time error.
TEST(TegelzetStart, ExitAfterChdir) {
    TempDir dir;
    const fs::path start = dir / "START";
    fs::create_directories(start);
    const fs::path other = dir / "OTHER";
    fs::create_directories(other);
    auto result = RunTegelzet(std::string(StartUp) + Choose(Chdir) +
                                  "type ..\\OTHER\nkey enter\nwait 4000\n" + Choose(Exit) + "wait 30000\n",
                              start);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Tones(result.out).empty()) << result.out;
    auto events = Events(result.out);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "exit");
}

// The fixed texts of the title screen, the directory dialog, the info page and the empty gallery,
// character by character: the same character looks the same wherever it stands, different characters
// differ.
TEST(TegelzetStart, FixedTextsCharacterByCharacter) {
    TempDir dir;
    auto result =
        RunTegelzet(std::string(StartUp) + "shot title.png\n" + Choose(Chdir) + "shot dialog.png\n" +
                        "key enter\nwait 1000\n" + Choose(Info) + "shot info.png\nclick right 50\n" +
                        "wait 500\n" + Choose(View) + "wait 1000\nshot empty.png\n",
                    dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const scenario_support::ScreenTexts screens{
        {"title.png",
         {{130, 270, "CONVERTEER KTP IMAGES", 18, 2, 13, 5},
          {158, 300, "NAAR WINDOWS ICONS", 18, 2, 10, 2},
          {265, 155, "TEGELZET", 37, 4, 12, 4}}},
        {"dialog.png",
         {{207, 300, "GEEF VOLEDIGE PADNAAM WAARIN", 8, 1, 0, 6},
          {219, 350, "DE PASCAL ICONS.KTP STAAN", 8, 1, 0, 6}}},
        {"info.png",
         {{123, 61, "INFO TEGELZET", 27, 3, 12, 4},
          {80, 180, "MET DIT PROGRAMMA WORDEN ICONEN MET DE EXTENSIE .KTP", 9, 1, 0, 11},
          {80, 192, "(DIE IN HET HOOFDPROGRAMMA TEKENBUS.EXE EN MET HET", 9, 1, 0, 11},
          {80, 204, "PROGRAMMA RASTRUM.EXE WORDEN GEMAAKT/OMGEZET)", 9, 1, 0, 11},
          {80, 216, "GECONVERTEERD NAAR WINDOWS ICONEN MET DE EXTENSIE .ICO", 9, 1, 0, 11},
          {80, 228, "DEZE KUNNEN DAN IN WINDOWS PROGRAMMA,S WORDEN GEBRUIKT", 9, 1, 0, 11},
          {80, 240, "LEES VOOR INFORMATIE OVER DE VERSCHILLENDE FUNCTIES", 9, 1, 0, 11},
          {80, 252, "VAN DE MENUKNOPPEN STEEDS DE ONDERSTE INFOREGEL OP HET", 9, 1, 0, 11},
          {80, 264, "SCHERM VOOR EEN GOEDE DOORLOOP VAN HET PROGRAMMA.", 9, 1, 0, 11}}},
        {"empty.png",
         {{20, 100, "IN DEZE DIRECTORY STAAN GEEN ICONEN", 17, 2, 15, 7},
          {155, 130, "MET DE EXTENSIE .KTP", 17, 2, 15, 7},
          {20, 160, "KIES EEN ANDERE DIRECTORY MET CHDIR", 17, 2, 15, 7},
          {130, 190, "EN PROBEER WEER OPNIEUW", 17, 2, 15, 7}}},
    };
    scenario_support::ExpectCharactersAlike(dir.path, screens);
}
