#pragma once
// The thin layer over the interrupt 33h mouse driver that both programs use.
#include "kit/geometry.h"

#include <array>
#include <cstdint>

struct MouseState {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    bool left = false;
    bool middle = false;
    bool right = false;
};

inline Point PositionOf(const MouseState& mouse) {
    return {mouse.x, mouse.y};
}

struct MouseRegisterBlock {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
extern MouseRegisterBlock MouseRegisters;

// Screen mask rows 0..15, then cursor mask rows 0..15; hot spot column 1, row 0.
extern const std::array<std::uint16_t, 32> HandCursor;

void MouseCall();
std::uint16_t MouseReset();
void MouseShow();
void MouseHide();
void MouseRead(MouseState& state);
void MouseSetPosition(int x, int y);
void MouseSetXRange(int min, int max);
void MouseSetYRange(int min, int max);
void MouseSetCursorShape();
bool MouseDriverPresent();
// Returns only when a driver is present; else the message and exit code 1.
void MouseInit();
