#pragma once
// The resident mouse driver behind interrupt 33h: functions 0, 1, 2, 3, 4, 7, 8 and 9, a visibility
// counter, ranges, buttons and a graphics cursor drawn over the picture, never into video memory.
#include <cstdint>
#include <span>

struct MouseDriverRegisters {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    // ES:DX for function 9: the 16 screen-mask words followed by the 16 cursor-mask words.
    std::span<const std::uint16_t> esdx{};
};

// INT 33h. Function numbers other than 0, 1, 2, 3, 4, 7, 8 and 9 leave the registers as they are.
void MouseDriverInterrupt(MouseDriverRegisters& regs);
