// The thin layer over the interrupt 33h mouse driver: one shared register block, one call through the
// driver, and the handful of functions the programs use.
#include "kit/mouse_interface.h"

#include "platform/dos.h"
#include "platform/mouse.h"
#include "platform/runtime.h"

#include <cstdio>

MouseRegisterBlock MouseRegisters;

// A white hand with a black outline, index finger up; the fingertip's outline is in columns 4 and 5 of
// row 0, the hot spot three columns to its left.
const std::array<std::uint16_t, 32> HandCursor = {
    // screen mask
    0xF3FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE07F, 0xC00F, 0x8001, //
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x8000, 0xC001, 0xE001, //
    // cursor mask
    0x0000, 0x0C00, 0x0C00, 0x0C00, 0x0C00, 0x0C00, 0x0D80, 0x2DB0, //
    0x6DB6, 0x6DB6, 0x6DB6, 0x7FFE, 0x7FFE, 0x3FFE, 0x1FFC, 0x0000, //
};

namespace {

constexpr std::uint16_t HandHotSpotColumn = 1;
constexpr std::uint16_t HandHotSpotRow = 0;

constexpr std::uint8_t MouseVector = 0x33;
constexpr std::uint8_t IretInstruction = 0xCF;

// The driver takes its coordinates as 16-bit words.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(value);
}

void CallFunction(std::uint16_t function) {
    MouseRegisters.ax = function;
    MouseCall();
}

void CallFunction(std::uint16_t function, int cx, int dx) {
    MouseRegisters.cx = Word(cx);
    MouseRegisters.dx = Word(dx);
    CallFunction(function);
}

} // namespace

void MouseCall() {
    MouseDriverRegisters regs;
    regs.ax = MouseRegisters.ax;
    regs.bx = MouseRegisters.bx;
    regs.cx = MouseRegisters.cx;
    regs.dx = MouseRegisters.dx;
    MouseDriverInterrupt(regs);
    MouseRegisters.ax = regs.ax;
    MouseRegisters.bx = regs.bx;
    MouseRegisters.cx = regs.cx;
    MouseRegisters.dx = regs.dx;
}

std::uint16_t MouseReset() {
    CallFunction(0);
    return MouseRegisters.bx;
}

void MouseShow() {
    CallFunction(1);
}

void MouseHide() {
    CallFunction(2);
}

void MouseRead(MouseState& state) {
    CallFunction(3); // the driver charges the poll's millisecond
    state.x = MouseRegisters.cx;
    state.y = MouseRegisters.dx;
    state.left = (MouseRegisters.bx & 1) != 0;
    state.right = (MouseRegisters.bx & 2) != 0;
    state.middle = (MouseRegisters.bx & 4) != 0;
}

void MouseSetPosition(int x, int y) {
    CallFunction(4, x, y);
}

void MouseSetXRange(int min, int max) {
    CallFunction(7, min, max);
}

void MouseSetYRange(int min, int max) {
    CallFunction(8, min, max);
}

void MouseSetCursorShape() {
    // Needs ES as well, so it builds its own registers and leaves the shared block alone.
    MouseDriverRegisters regs;
    regs.ax = 9;
    regs.bx = HandHotSpotColumn;
    regs.cx = HandHotSpotRow;
    regs.esdx = HandCursor;
    MouseDriverInterrupt(regs);
}

bool MouseDriverPresent() {
    const FarPointer vector = GetInterruptVector(MouseVector);
    if (vector.offset == 0 && vector.segment == 0) return false;
    return PeekByte(vector) != IretInstruction;
}

void MouseInit() {
    if (MouseDriverPresent()) {
        MouseReset();
        return;
    }
    std::fputs(">>>FOUT: Muis-driver niet gevonden. Terug naar DOS.\n", stdout);
    std::fflush(stdout);
    DosTerminate(1);
}
