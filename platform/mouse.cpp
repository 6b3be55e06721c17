// The interrupt 33h mouse driver model: a visibility counter, a position kept inside its ranges and the
// screen, the buttons as the host reports them, and a 16 x 16 graphics cursor with a hot spot.
#include "platform/host/mouse.h"

#include "platform/dos.h"
#include "platform/graph.h"
#include "private/cost_model.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace {

// The driver's own default cursor, an arrow: '#' black outline, 'o' white, '.' the screen shows through.
constexpr std::array<std::string_view, 16> DefaultArrow = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooo#####......", "#oo#oo#.........", "#o#.#oo#........",
    "##..#oo#........", "#....#oo#.......", ".....#oo#.......", "......##........",
};

constexpr std::array<std::uint16_t, 16> ArrowMask(char keep) {
    std::array<std::uint16_t, 16> words{};
    for (std::size_t row = 0; row < 16; ++row)
        for (std::size_t col = 0; col < 16; ++col)
            if (DefaultArrow[row][col] == keep) words[row] |= static_cast<std::uint16_t>(0x8000u >> col);
    return words;
}

// Where the vector points for each kind of machine: a handler's first byte decides presence.
constexpr FarPointer DriverEntry{0xC800, 0x0010};
constexpr FarPointer IretHandler{0xF000, 0xFF53};
constexpr std::uint8_t IretOpcode = 0xCF;
constexpr std::uint8_t DriverFirstByte = 0xEB; // a short jump, as a real handler starts
constexpr std::uint8_t MouseVector = 0x33;

struct MouseDriverState {
    bool installed = false;
    int counter = -1;
    int x = ScreenWidth / 2, y = ScreenHeight / 2;
    int minX = 0, maxX = ScreenWidth - 1, minY = 0, maxY = ScreenHeight - 1;
    std::uint16_t buttons = 0;
    // Pressed since the last reading: a press released before the program read the buttons still
    // shows at that reading, where it was made, so a click is never lost however short it is.
    std::uint16_t unreadPresses = 0;
    int pressX = 0, pressY = 0;
    int hotX = 0, hotY = 0;
    std::array<std::uint16_t, 16> screenMask = ArrowMask('.');
    std::array<std::uint16_t, 16> cursorMask = ArrowMask('o');
    std::uint64_t generation = 0;
    std::uint64_t warpGeneration = 0;
    // What the last position-and-buttons call reported, to tell a poll that found something new.
    int reportedX = -1, reportedY = -1;
    std::uint16_t reportedButtons = 0;
};

MouseDriverState& Driver() {
    static MouseDriverState state;
    return state;
}

// The position the driver reports always lies inside its ranges and on the screen.
int ClampAxis(int value, int low, int high, int screenMax) {
    return std::clamp(std::clamp(value, low, high), 0, screenMax);
}

// Moves the cursor; returns whether the requested place was changed by a clamp.
bool PlaceCursor(int x, int y) {
    MouseDriverState& d = Driver();
    const int cx = ClampAxis(x, d.minX, d.maxX, ScreenWidth - 1);
    const int cy = ClampAxis(y, d.minY, d.maxY, ScreenHeight - 1);
    if (cx != d.x || cy != d.y) {
        d.x = cx;
        d.y = cy;
        ++d.generation;
    }
    return cx != x || cy != y;
}

void SetVisibilityCounter(int counter) {
    MouseDriverState& d = Driver();
    const bool wasVisible = d.counter == 0;
    d.counter = counter;
    if (wasVisible != (d.counter == 0)) ++d.generation;
}

void ResetDriver(MouseDriverRegisters& regs) {
    MouseDriverState& d = Driver();
    SetVisibilityCounter(-1);
    d.minX = 0;
    d.maxX = ScreenWidth - 1;
    d.minY = 0;
    d.maxY = ScreenHeight - 1;
    PlaceCursor(ScreenWidth / 2, ScreenHeight / 2);
    ++d.warpGeneration;
    d.hotX = 0;
    d.hotY = 0;
    d.screenMask = ArrowMask('.');
    d.cursorMask = ArrowMask('o');
    ++d.generation;
    regs.ax = 0xFFFF;
    regs.bx = 3;
}

// Ranges arrive in CX (minimum) and DX (maximum) as signed words, possibly the wrong way round.
void SetRange(int& low, int& high, const MouseDriverRegisters& regs) {
    const int a = static_cast<std::int16_t>(regs.cx);
    const int b = static_cast<std::int16_t>(regs.dx);
    low = std::min(a, b);
    high = std::max(a, b);
    MouseDriverState& d = Driver();
    if (PlaceCursor(d.x, d.y)) ++d.warpGeneration;
}

void SetCursorShape(const MouseDriverRegisters& regs) {
    // A shape shorter than its 32 words would make the driver read past it: such a call is ignored.
    if (regs.esdx.size() < 32) return;
    MouseDriverState& d = Driver();
    d.hotX = static_cast<std::int16_t>(regs.bx);
    d.hotY = static_cast<std::int16_t>(regs.cx);
    std::copy_n(regs.esdx.begin(), 16, d.screenMask.begin());
    std::copy_n(regs.esdx.begin() + 16, 16, d.cursorMask.begin());
    ++d.generation;
}

// Function 3. A press already let go is read where it was made.
void ReadState(MouseDriverRegisters& regs) {
    MouseDriverState& d = Driver();
    const bool letGo = (d.unreadPresses & ~d.buttons) != 0;
    regs.bx = d.buttons | d.unreadPresses;
    // Inside the ranges as they are now, as every reading is.
    regs.cx = static_cast<std::uint16_t>(letGo ? ClampAxis(d.pressX, d.minX, d.maxX, ScreenWidth - 1) : d.x);
    regs.dx = static_cast<std::uint16_t>(letGo ? ClampAxis(d.pressY, d.minY, d.maxY, ScreenHeight - 1) : d.y);
    d.unreadPresses = 0;
    // The programs poll in tight loops: each poll costs its millisecond, and an unchanged reading
    // lets the host wait for events instead of spinning.
    const bool changed = regs.cx != d.reportedX || regs.dx != d.reportedY || regs.bx != d.reportedButtons;
    d.reportedX = regs.cx;
    d.reportedY = regs.dx;
    d.reportedButtons = regs.bx;
    ChargePoll(changed);
}

} // namespace

void MouseDriverInterrupt(MouseDriverRegisters& regs) {
    MouseDriverState& d = Driver();
    if (!d.installed) return;
    switch (regs.ax) {
    case 0:
        ResetDriver(regs);
        break;
    case 1:
        SetVisibilityCounter(std::min(d.counter + 1, 0));
        break;
    case 2:
        SetVisibilityCounter(d.counter - 1);
        break;
    case 3:
        ReadState(regs);
        break;
    case 4:
        PlaceCursor(static_cast<std::int16_t>(regs.cx), static_cast<std::int16_t>(regs.dx));
        ++d.warpGeneration;
        break;
    case 7:
        SetRange(d.minX, d.maxX, regs);
        break;
    case 8:
        SetRange(d.minY, d.maxY, regs);
        break;
    case 9:
        SetCursorShape(regs);
        break;
    default:
        break;
    }
}

void MouseDriverInstall(MouseDriverKind kind) {
    const std::uint64_t generation = Driver().generation + 1;
    const std::uint64_t warpGeneration = Driver().warpGeneration + 1;
    // A fresh machine: the driver's power-on state, generations kept rising so hosts see the change.
    Driver() = MouseDriverState{};
    Driver().generation = generation;
    Driver().warpGeneration = warpGeneration;
    switch (kind) {
    case MouseDriverKind::Absent:
        SetInterruptVector(MouseVector, FarPointer{0, 0}, 0);
        break;
    case MouseDriverKind::IretOnly:
        SetInterruptVector(MouseVector, IretHandler, IretOpcode);
        break;
    case MouseDriverKind::Installed:
        SetInterruptVector(MouseVector, DriverEntry, DriverFirstByte);
        Driver().installed = true;
        break;
    }
}

void MouseDriverMotion(int x, int y) {
    if (PlaceCursor(x, y)) ++Driver().warpGeneration;
}

void MouseDriverButtons(std::uint16_t buttons) {
    MouseDriverState& d = Driver();
    const auto pressed = static_cast<std::uint16_t>(buttons & ~d.buttons & 7u);
    if (pressed != 0 && d.unreadPresses == 0) {
        d.pressX = d.x;
        d.pressY = d.y;
    }
    d.unreadPresses |= pressed;
    d.buttons = buttons & 7u;
}

MouseCursorView MouseDriverCursor() {
    const MouseDriverState& d = Driver();
    MouseCursorView view;
    view.visible = d.installed && d.counter == 0;
    view.x = d.x;
    view.y = d.y;
    view.hotX = d.hotX;
    view.hotY = d.hotY;
    view.screenMask = d.screenMask;
    view.cursorMask = d.cursorMask;
    return view;
}

void MouseDriverDrawCursor(std::span<std::uint8_t> frame) {
    const MouseCursorView view = MouseDriverCursor();
    if (!view.visible || frame.size() < static_cast<std::size_t>(ScreenWidth) * ScreenHeight) return;
    const int left = view.x - view.hotX;
    const int top = view.y - view.hotY;
    for (int row = 0; row < 16; ++row) {
        const int py = top + row;
        if (py < 0 || py >= ScreenHeight) continue;
        for (int col = 0; col < 16; ++col) {
            const int px = left + col;
            if (px < 0 || px >= ScreenWidth) continue;
            const unsigned bit = 0x8000u >> col;
            const auto keep = static_cast<std::uint8_t>((view.screenMask[row] & bit) ? 15 : 0);
            const auto flip = static_cast<std::uint8_t>((view.cursorMask[row] & bit) ? 15 : 0);
            std::uint8_t& pixel = frame[static_cast<std::size_t>(py) * ScreenWidth + px];
            pixel = static_cast<std::uint8_t>((pixel & keep) ^ flip);
        }
    }
}

std::uint64_t MouseDriverGeneration() {
    return Driver().generation;
}
std::uint64_t MouseDriverWarpGeneration() {
    return Driver().warpGeneration;
}
