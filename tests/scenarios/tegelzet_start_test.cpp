// TEGELZET from start-up to EXIT: the title screen with the menu over it, the machines it refuses to
// run on, and the way out.
#include "tegelzet_scenario.h"

using namespace tegelzet_scenario;

TEST(TegelzetStart, TitleScreenWithTheMenuOverIt) {
    TempDir dir;
    auto result = RunTegelzet(std::string(StartUp) + "shot s.png\n", dir.path);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Shot s = LoadShot(dir / "s.png");

    // Pattern 9 in dark grey where nothing else is drawn, inside a blue frame.
    for (Point p : {Point{20, 20}, Point{21, 20}, Point{22, 20}, Point{22, 21}, Point{600, 400},
                    Point{601, 401}, Point{300, 450}, Point{301, 451}})
        EXPECT_EQ(s.At(p.x, p.y), Pattern9(p.x, p.y)) << p.x << "," << p.y;
    for (Point p :
         {Point{0, 0}, Point{639, 0}, Point{0, 300}, Point{639, 300}, Point{300, 0}, Point{300, 460}})
        EXPECT_EQ(s.At(p.x, p.y), 1) << p.x << "," << p.y;
    // The texts: red title, magenta and green lines, the white and grey banner in its dark grey box.
    EXPECT_GT(CountColour(s, 12, 265, 155, 560, 190), 100);
    EXPECT_GT(CountColour(s, 5, 130, 270, 520, 290), 50);
    EXPECT_GT(CountColour(s, 2, 158, 300, 490, 320), 50);
    EXPECT_GT(CountColour(s, 15, 160, 345, 460, 356), 50);
    EXPECT_GT(CountColour(s, 7, 161, 346, 461, 356), 50);
    EXPECT_EQ(s.At(151, 341), 8);
    EXPECT_EQ(s.At(300, 340), 7);
    EXPECT_EQ(s.At(150, 350), 0);

    // The menu window: black face, blue double frame and title bar, black shadow, the corner squares
    // keep the title screen.
    EXPECT_EQ(s.At(120, 108), 1);
    EXPECT_EQ(s.At(100, 200), 1);
    EXPECT_EQ(s.At(101, 200), 1);
    EXPECT_EQ(s.At(102, 200), 0);
    EXPECT_EQ(s.At(235, 200), 1);
    EXPECT_EQ(s.At(200, 225), 1);
    EXPECT_EQ(s.At(168, 190), 0);
    EXPECT_EQ(s.At(200, 230), 0);
    EXPECT_EQ(s.At(240, 200), 0);
    EXPECT_EQ(s.At(105, 230), Pattern9(105, 230));
    EXPECT_EQ(s.At(240, 105), Pattern9(240, 105));
    EXPECT_GT(CountColour(s, 0, 132, 104, 205, 111), 20); // the title in black on the bar

    // Six raised buttons: light grey faces, white top bevel, black left bevel, light red labels.
    for (Point b : {View, Save, Chdir, Info, Move, Exit}) {
        const int x1 = b.x - 30, y1 = b.y - 15, x2 = b.x + 30, y2 = b.y + 15;
        EXPECT_EQ(s.At(x1 + 2, y1 + 2), 7) << b.x << "," << b.y;
        EXPECT_EQ(s.At(x1 + 20, y1 + 5), 15);
        EXPECT_EQ(s.At(x2 - 5, y1 + 20), 15);
        EXPECT_EQ(s.At(x1 + 5, y1 + 20), 0);
        EXPECT_EQ(s.At(x1 + 20, y2 - 5), 0);
        EXPECT_GT(CountColour(s, 12, x1 + 6, y1 + 6, x2 - 6, y2 - 6), 20);
    }
    // The hint in light magenta in the status line, and nothing else there.
    EXPECT_GT(CountColour(s, 13, 0, 461, 639, 479), 50);
    EXPECT_EQ(CountColour(s, 13, 0, 461, 639, 479) + CountColour(s, 0, 0, 461, 639, 479), 640 * 19);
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
