#pragma once
// The resident mouse driver behind interrupt 33h: functions 0, 1, 2, 3, 4, 7, 8 and 9, a visibility
// counter, ranges, buttons and a graphics cursor drawn over the picture, never into video memory.
#include <array>
#include <cstdint>
#include <span>

struct MouseDriverRegisters {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    // ES:DX for function 9: the 16 screen-mask words followed by the 16 cursor-mask words.
    std::span<const std::uint16_t> esdx{};
};

// INT 33h. Function numbers other than 0, 1, 2, 3, 4, 7, 8 and 9 leave the registers as they are.
void MouseDriverInterrupt(MouseDriverRegisters& regs);

// How the machine is set up before the program starts: the interrupt 33h vector is 0000:0000, points at
// an IRET byte, or points at the driver.
enum class MouseDriverKind : std::uint8_t { Absent, IretOnly, Installed };
void MouseDriverInstall(MouseDriverKind kind);

// Host side: the pointer moved to screen pixel (x, y) (clamped to the ranges), the buttons changed
// (bit 0 left, bit 1 right, bit 2 middle). A button pressed and released again before the program read
// the buttons still reads as down once, at the place of the press.
void MouseDriverMotion(int x, int y);
void MouseDriverButtons(std::uint16_t buttons);

struct MouseCursorView {
    bool visible = false;
    int x = 0, y = 0;          // the position the driver reports
    int hotX = 0, hotY = 0;    // the cursor picture's hot spot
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
