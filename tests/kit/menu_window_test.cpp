// The menu's hit test: a left press strictly inside a button's hit rectangle chooses it; a press on its
// edge, between buttons or with another button chooses nothing and the menu waits on.
#include "kit/menu_window.h"
#include "kit/mouse_interface.h"
#include "kit_screen.h"

#include "hosts/replay/host_replay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Two buttons side by side inside the cursor range (110..225, 125..215) of the menu at (0, 0).
constexpr MenuButton Buttons[] = {
    {"A", {120, 130, 160, 150}, 1},
    {"B", {170, 130, 210, 150}, 2},
};

Point Origin{0, 0};

// The chosen command ends the process with 10 + command, so that a menu still waiting when the
// script runs out (exit 0) is told from any choice.
void ExitWithCommand(std::uint8_t command) {
    std::exit(10 + command);
}

void RunOnePass(const std::string& script) {
    kit_test::StartScreen();
    if (ReplayLoadScript(script)) std::exit(3);
    MouseInit();
    MenuConfig config;
    config.origin = &Origin;
    config.title = "MENU";
    config.buttons = Buttons;
    config.layout = SixButtonMenu;
    config.runCommand = ExitWithCommand;
    MenuPass(config);
    std::exit(4); // a pass always runs its command
}

std::string Click(const char* button, int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nclick " + button + " 50\nwait 1000\n";
}

struct Press {
    const char* what;
    const char* button;
    int x, y;
    int command; // 0: none, B is then clicked and chosen
};

TEST(MenuHitDeathTest, OnlyALeftPressStrictlyInsideAButtonChoosesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<Press> presses = {
        {"inside A, by its top-left corner", "left", 121, 131, 1},
        {"inside A, by its bottom-right corner", "left", 159, 149, 1},
        {"A's left edge", "left", 120, 140, 0},
        {"A's right edge", "left", 160, 140, 0},
        {"A's top edge", "left", 140, 130, 0},
        {"A's bottom edge", "left", 140, 150, 0},
        {"between the buttons", "left", 165, 140, 0},
        {"inside A with the right button", "right", 140, 140, 0},
        {"inside A with the middle button", "middle", 140, 140, 0},
    };
    for (const Press& p : presses) {
        const std::string script = "wait 500\n" + Click(p.button, p.x, p.y) + Click("left", 190, 140);
        EXPECT_EXIT(RunOnePass(script), ::testing::ExitedWithCode(10 + (p.command == 0 ? 2 : p.command)), "")
            << p.what;
    }
}

} // namespace
