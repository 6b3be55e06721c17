#pragma once
// The main menu mechanism: a movable titled window of six buttons, the press animation and MOVE.
// Both programs run it with their own values.
#include <cstdint>
#include <span>
#include <string_view>

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct MenuButton {
    std::string_view label;
    int x1, y1, x2, y2;  // hit rectangle relative to the origin; the drawn button is 5 pixels larger
    std::uint8_t command;
};

struct MoveLimits {
    int xMin, xMax, yMin, yMax;
};

struct MenuConfig {
    ScreenPoint* origin = nullptr;  // the program's MenuOrigin
    std::string_view title = "HOOFDMENU";
    std::span<const MenuButton> buttons;
    std::string_view hint;  // empty: no hint is shown
    int hintColour = 0;
    void (*showHint)(std::string_view text, int colour) = nullptr;
    void (*runCommand)(std::uint8_t command) = nullptr;
};

// One pass: draw, poll until a button is chosen, animate, close, hide the cursor, run the command.
void MenuPass(const MenuConfig& config);
[[noreturn]] void RunMenu(const MenuConfig& config);
// The MOVE command with its cursor limits; sets *origin.
void MoveMenuWithin(ScreenPoint& origin, const MoveLimits& limits);
