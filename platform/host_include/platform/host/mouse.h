#pragma once
// The mouse driver as the machine and its hosts see it: how it is installed, the real pointer's
// motion and buttons, and the cursor the host draws over the picture.
#include "platform/mouse.h"

#include <array>
#include <cstdint>
#include <span>

// How the machine is set up before the program starts: the interrupt 33h vector is 0000:0000, points at
// an IRET byte, or points at the driver.
enum class MouseDriverKind : std::uint8_t { Absent, IretOnly, Installed };
void MouseDriverInstall(MouseDriverKind kind);

// The pointer moved to screen pixel (x, y) (clamped to the ranges), the buttons changed (bit 0 left,
// bit 1 right, bit 2 middle). A button pressed and released again before the program read the buttons
// still reads as down once, at the place of the press.
void MouseDriverMotion(int x, int y);
void MouseDriverButtons(std::uint16_t buttons);

struct MouseCursorView {
    bool visible = false;
    int x = 0, y = 0;       // the position the driver reports
    int hotX = 0, hotY = 0; // the cursor picture's hot spot
    std::array<std::uint16_t, 16> screenMask{};
    std::array<std::uint16_t, 16> cursorMask{};
};
MouseCursorView MouseDriverCursor();
// Draws the cursor over a copy of video memory (ScreenWidth * ScreenHeight indices) as the driver would:
// (pixel AND screen mask) XOR cursor mask, 1 bits of the masks meaning colour 15, clipped to the screen.
void MouseDriverDrawCursor(std::span<std::uint8_t> frame);
// Bumped whenever the position, the visibility or the shape changes, and by set-position separately,
// so the window host can warp the real pointer when the program moved the cursor itself.
std::uint64_t MouseDriverGeneration();
std::uint64_t MouseDriverWarpGeneration();
