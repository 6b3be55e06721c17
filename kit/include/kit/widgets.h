#pragma once
// Raised and pressed buttons, the titled window with its one saved background, blocks, backdrops,
// shadow text and the video refresh switch.
#include "kit/geometry.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct WindowSlot {
    std::vector<std::uint8_t> buffer; // empty when no window is open
    std::uint16_t size = 0;
};
extern WindowSlot WindowSave;

// nearest((a + b) / 2 - 4 * n) with halves away from zero: the label position rule.
int LabelPosition(int a, int b, int n);

// A one-pixel outline: SetColor(topRightColour), the top edge then the right; SetColor(bottomLeftColour),
// the left edge then the bottom. So (x1, y1) and (x2, y2) end in the second colour, (x2, y1) in the first.
void DrawBevel(int x1, int y1, int x2, int y2, int topRightColour, int bottomLeftColour);

// Two bevels with only two colour changes: the top and right edges of a, then of b; then the left and
// bottom edges of a, then of b.
void DrawBevelPair(Rect a, Rect b, int topRightColour, int bottomLeftColour);

void DrawButton(int x1, int y1, int x2, int y2, std::string_view label, int face, int labelColour);
void DrawPressedButton(int x1, int y1, int x2, int y2, std::string_view label, int face, int labelColour);
// The window's drop shadow lies this far down and right of its face.
inline constexpr int WindowShadowDepth = 10;
void OpenWindow(int x1, int y1, int x2, int y2, int body, int frame, std::string_view title);
void CloseWindow(int x, int y);
void FillBlock(int x1, int y1, int x2, int y2, int colour);
// A screen's background: area filled in the pattern and colour, then framed.
void DrawBackdrop(Rect area, int fillPattern, int fillColour, int frameColour);
void ShadowText(int x, int y, std::string_view text, int first, int second, int advance, int size);
void VideoRefreshOff();
void VideoRefreshOn();

// A picture buffer from the heap for a screen region (the saved areas under dialogs and the outline of
// MOVE); an exhausted heap is run-time error 203.
std::vector<std::uint8_t> SaveRegion(int x1, int y1, int x2, int y2);
