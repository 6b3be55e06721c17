#pragma once
// The main menu mechanism: a movable titled window of buttons with the press animation. Each program
// runs it with its own values.
#include "kit/geometry.h"

#include <cstdint>
#include <span>
#include <string_view>

struct MenuButton {
    std::string_view label;
    Rect hit; // relative to the origin; the drawn button is 5 pixels larger
    std::uint8_t command;
};

// Everything relative to the menu's origin.
struct MenuLayout {
    Rect window; // face and drop shadow
    int bodyColour = 0, frameColour = 0;
    // Buttons: face, label while waiting, label of the chosen button during its animation.
    int faceColour = 0, labelColour = 0, chosenLabelColour = 0;
    Rect cursorRange; // where the cursor may go while the menu waits
    Point cursorStart;
};

// The window both programs open: a black face framed in blue under its title, grey buttons in three
// rows of two with red labels.
inline constexpr MenuLayout SixButtonMenu{.window = {100, 100, 245, 235},
                                          .bodyColour = 0,
                                          .frameColour = 1,
                                          .faceColour = 7,
                                          .labelColour = 12,
                                          .chosenLabelColour = 4,
                                          .cursorRange = {110, 125, 225, 215},
                                          .cursorStart = {165, 165}};

struct MenuConfig {
    Point* origin = nullptr; // the program's MenuOrigin
    std::string_view title;
    std::span<const MenuButton> buttons;
    MenuLayout layout;
    std::string_view hint; // empty: no hint is shown
    int hintColour = 0;
    void (*showHint)(std::string_view text, int colour) = nullptr;
    void (*runCommand)(std::uint8_t command) = nullptr;
};

// One pass: draw, poll until a button is chosen, animate, close, hide the cursor, run the command.
void MenuPass(const MenuConfig& config);
[[noreturn]] void RunMenu(const MenuConfig& config);
