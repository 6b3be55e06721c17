#pragma once
// The programs' own 7 x 10 bitmap font of 50 glyphs, drawn pixel by pixel.
#include "kit/geometry.h"

#include <array>
#include <cstdint>

#include <string_view>

inline constexpr int GlyphCount = 50;
extern const std::array<std::uint8_t, GlyphCount * 10> GlyphTable;

void DrawGlyph(int x, int y, int glyph, int colour, int style);

// The glyph number that shows character c (capitals, digits and the table's symbols); 0 when none.
int GlyphNumberOf(char c);
// 30 glyph numbers spelling text, padded with the blank glyph.
std::array<std::uint8_t, 30> BannerOf(std::string_view text);
// The 30 glyphs of BannerOf(text) 10 pixels apart from at: each in white, then again one pixel down and
// right in light grey, which gives it depth.
void DrawGlyphBanner(std::string_view text, Point at);
