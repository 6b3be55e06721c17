// Buttons, the titled window with its one saved background, blocks, shadow text and the video refresh
// switch.
#include "kit/widgets.h"

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "platform/video_refresh.h"

#include <new>

// A single slot, filled by OpenWindow and emptied by CloseWindow: a second window opened before
// the first is closed replaces the first one's background.
WindowSlot WindowSave;

namespace {

// The bevel sits five pixels inside the button's edge.
constexpr int BevelInset = 5;
// The 8-pixel title text starts four rows down, which leaves four rows below it.
constexpr int TitleBarRows = 16;

int LabelWidthChars(std::string_view label) {
    return static_cast<int>(label.size());
}

// Draws in the current colour, so SetColor comes first; both end rows are included, and y2 below
// y1 draws nothing.
void FillRows(int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y) Line(x1, y, x2, y);
}

// A menu button is drawn 5 pixels larger than its hit rectangle, so there the bevel lies exactly
// on the hit rectangle's edge.
void DrawButtonBevel(int x1, int y1, int x2, int y2, int topRight, int bottomLeft) {
    DrawBevel(x1 + BevelInset, y1 + BevelInset, x2 - BevelInset, y2 - BevelInset, topRight, bottomLeft);
}

void DrawButtonWith(int x1, int y1, int x2, int y2, std::string_view label, int face, int labelColour,
                    bool pressed) {
    SetColor(face);
    FillRows(x1, y1, x2, y2);
    // The bright counterpart of a face colour from 0 to 7: grey 7 gives white 15.
    const int light = face + 8;
    if (pressed) {
        // Swapping the light and black edges is what makes the face look sunken instead of raised.
        DrawButtonBevel(x1, y1, x2, y2, 0, light);
    } else {
        DrawButtonBevel(x1, y1, x2, y2, light, 0);
    }
    // The label moves one pixel further down and right when pressed, following the face.
    const int offset = pressed ? 2 : 1;
    SetColor(labelColour);
    OutTextXY(LabelPosition(x1, x2, LabelWidthChars(label)) + offset, LabelPosition(y1, y2, 1) + offset,
              label);
}

} // namespace

// Centres n cells of 8 pixels between a and b by taking half their width, 4 * n, from the
// midpoint. For 100, 235 and 5 characters, twice is 295, the exact position 147.5 and the result
// 148.
int LabelPosition(int a, int b, int n) {
    // Twice the exact position, then halves rounded away from zero.
    const int twice = a + b - 8 * n;
    if (twice >= 0) return (twice + 1) / 2;
    // Division truncates toward zero, so the negative case is rounded as a positive number and
    // negated: twice = -3 (exactly -1.5) gives -2.
    return -((1 - twice) / 2);
}

void DrawBevel(int x1, int y1, int x2, int y2, int topRightColour, int bottomLeftColour) {
    SetColor(topRightColour);
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    SetColor(bottomLeftColour);
    Line(x1, y1, x1, y2);
    Line(x1, y2, x2, y2);
}

void DrawBevelPair(Rect a, Rect b, int topRightColour, int bottomLeftColour) {
    SetColor(topRightColour);
    Line(a.x1, a.y1, a.x2, a.y1);
    Line(a.x2, a.y1, a.x2, a.y2);
    Line(b.x1, b.y1, b.x2, b.y1);
    Line(b.x2, b.y1, b.x2, b.y2);
    SetColor(bottomLeftColour);
    Line(a.x1, a.y1, a.x1, a.y2);
    Line(a.x1, a.y2, a.x2, a.y2);
    Line(b.x1, b.y1, b.x1, b.y2);
    Line(b.x1, b.y2, b.x2, b.y2);
}

void DrawButton(int x1, int y1, int x2, int y2, std::string_view label, int face, int labelColour) {
    DrawButtonWith(x1, y1, x2, y2, label, face, labelColour, false);
}

void DrawPressedButton(int x1, int y1, int x2, int y2, std::string_view label, int face, int labelColour) {
    DrawButtonWith(x1, y1, x2, y2, label, face, labelColour, true);
}

std::vector<std::uint8_t> SaveRegion(int x1, int y1, int x2, int y2) {
    const unsigned size = ImageSize(x1, y1, x2, y2);
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        RunError(HeapOverflow, "out of memory for a saved screen area");
    }
    // A region too large for one picture buffer has size 0: nothing can be saved, nothing is written.
    if (size != 0) GetImage(x1, y1, x2, y2, buffer);
    return buffer;
}

void OpenWindow(int x1, int y1, int x2, int y2, int body, int frame, std::string_view title) {
    // Must precede all drawing, and covers the shadow as well as the face, so that one PutImage
    // restores both.
    WindowSave.buffer = SaveRegion(x1, y1, x2, y2);
    WindowSave.size = static_cast<std::uint16_t>(WindowSave.buffer.size());

    // The corner x2, y2 belongs to the shadow: a window from 100 to 245 has a face ending at 235.
    const int faceRight = x2 - WindowShadowDepth, faceBottom = y2 - WindowShadowDepth;
    SetColor(body);
    FillRows(x1, y1, faceRight, faceBottom);
    SetColor(frame);
    Rectangle(x1, y1, faceRight, faceBottom);
    Rectangle(x1 + 1, y1 + 1, faceRight - 1, faceBottom - 1);
    FillRows(x1, y1, faceRight, y1 + TitleBarRows - 1);

    SetColor(0);
    // The shadow is an L of two strips that overlap at the bottom right; the background stays
    // visible at the top right and bottom left corners.
    FillRows(x1 + WindowShadowDepth, y2 - WindowShadowDepth + 1, x2, y2);
    for (int x = x2 - WindowShadowDepth + 1; x <= x2; ++x) Line(x, y1 + WindowShadowDepth, x, y2);

    SetColor(body);
    OutTextXY(LabelPosition(x1, faceRight, LabelWidthChars(title)), y1 + 4, title);
}

// The position must be the x1, y1 given to OpenWindow, since the slot does not record it.
void CloseWindow(int x, int y) {
    PutImage(x, y, WindowSave.buffer, NormalPut);
    WindowSave = WindowSlot{};
}

void FillBlock(int x1, int y1, int x2, int y2, int colour) {
    SetFillStyle(SolidFill, colour);
    Bar(x1, y1, x2, y2);
}

void DrawBackdrop(Rect area, int fillPattern, int fillColour, int frameColour) {
    SetFillStyle(fillPattern, fillColour);
    Bar(area.x1, area.y1, area.x2, area.y2);
    // The frame comes after the bar, which also covers the edge pixels.
    SetColor(frameColour);
    Rectangle(area.x1, area.y1, area.x2, area.y2);
}

void ShadowText(int x, int y, std::string_view text, int first, int second, int advance, int size) {
    SetTextStyle(DefaultFont, HorizDir, size);
    for (const char c : text) {
        const std::string_view character(&c, 1);
        SetColor(first);
        OutTextXY(x, y, character);
        // The second colour is drawn over the first, which stays visible only along the upper left
        // of each character.
        SetColor(second);
        OutTextXY(x + 1, y + 1, character);
        x += advance;
    }
    // The button and window labels are centred for 8 x 8 cells and rely on this.
    SetTextStyle(DefaultFont, HorizDir, 0);
}

void VideoRefreshOff() {
    SetVideoRefresh(false);
}

void VideoRefreshOn() {
    SetVideoRefresh(true);
}
