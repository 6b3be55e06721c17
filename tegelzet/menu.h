#pragma once
// The main menu mechanism: a movable titled window of six buttons, the press animation and MOVE.
// Both programs run it with their own values; every default below is TEGELZET's.
#include "kit/geometry.h"

#include <cstdint>
#include <span>
#include <string_view>

struct MenuButton {
    std::string_view label;
    Rect hit; // relative to the origin; the drawn button is 5 pixels larger
    std::uint8_t command;
};

// Where the MOVE cursor may go: the top-left corner of the outline, hence of the window.
struct MoveLimits {
    int xMin = 5, xMax = 480, yMin = 5, yMax = 330;
};

struct MenuConfig {
    Point* origin = nullptr; // the program's MenuOrigin
    std::string_view title = "HOOFDMENU";
    std::span<const MenuButton> buttons;
    std::string_view hint; // empty: no hint is shown
    int hintColour = 0;
    void (*showHint)(std::string_view text, int colour) = nullptr;
    void (*runCommand)(std::uint8_t command) = nullptr;
    // The window, relative to the origin, with its body and frame colours.
    int windowX1 = 100, windowY1 = 100, windowX2 = 245, windowY2 = 235;
    int bodyColour = 0, frameColour = 1;
    // Buttons: face, label while waiting, label of the chosen button during its animation.
    int faceColour = 7, labelColour = 12, chosenLabelColour = 4;
    // Cursor limits and start position while the menu waits, relative to the origin.
    int cursorXMin = 110, cursorXMax = 225, cursorYMin = 125, cursorYMax = 215;
    int cursorStartX = 165, cursorStartY = 165;
};

// One pass: draw, poll until a button is chosen, animate, close, hide the cursor, run the command.
void MenuPass(const MenuConfig& config);
[[noreturn]] void RunMenu(const MenuConfig& config);
// The MOVE command with its cursor limits; sets origin so that the window face covers the last outline.
void MoveMenuWithin(Point& origin, const MoveLimits& limits);
