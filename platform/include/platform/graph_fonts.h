#pragma once
// The two fonts of the graphics library, read from their text data files when the program is built.
//
// Default font (fonts/default_font.txt): 8 x 8 bitmaps. A glyph is a header line `glyph CODE NAME`
// followed by eight rows of eight `#` (set) or `.` (clear) characters; `;` starts a comment line.
//
// Small stroked font (fonts/small_font.txt): a glyph is a header line `glyph CODE NAME ADVANCE`
// followed by one line per stroke, `x,y x,y ...`, the points joined by straight lines. Coordinates
// are pixels at size 6: x to the right from the glyph's left edge, y down from the top of the
// capitals (0) to the base line (10).
#include <array>
#include <cstdint>
#include <span>

// One glyph: row r is byte r, bit 7 the leftmost column. Codes without a glyph have present false.
struct BitmapGlyph {
    std::array<std::uint8_t, 8> rows{};
    bool present = false;
};
const BitmapGlyph& DefaultFontGlyph(unsigned char code);

struct StrokePoint {
    std::int8_t x = 0;
    std::int8_t y = 0;
    bool startsStroke = false; // the pen is lifted before this point
};
struct StrokeGlyph {
    std::span<const StrokePoint> points;
    int advance = 0;
    bool present = false;
};
inline constexpr int SmallFontNativeSize = 6;
StrokeGlyph SmallFontGlyph(unsigned char code);
