// Text in the two fonts: the 8 x 8 bitmap font scaled by whole pixels, and the small stroked font
// scaled from its native size.
#include "platform/graph.h"
#include "platform/graph_fonts.h"
#include "private/graph_internal.h"

#include <algorithm>
#include <bit>

namespace {

// Returns the pixels set. A cell that is not wholly on the screen is left out, as the library does.
std::int64_t DrawBitmapText(long long x, long long y, std::string_view text, std::uint8_t colour) {
    const long long size = Graph().textSize;
    const long long cell = 8LL * size;
    const std::span<std::uint8_t> video = Graph().video;
    std::int64_t set = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const long long left = x + static_cast<long long>(i) * cell;
        if (left >= ScreenWidth) break; // the rest of the text lies past the right edge
        const BitmapGlyph& glyph = DefaultFontGlyph(static_cast<unsigned char>(text[i]));
        if (!glyph.present || !GraphOnScreen(left, y) || !GraphOnScreen(left + cell - 1, y + cell - 1))
            continue;
        // Each set font pixel becomes a size x size block.
        for (long long r = 0; r < 8; ++r) {
            unsigned bits = glyph.rows[static_cast<std::size_t>(r)];
            std::uint8_t* line = video.data() + (y + r * size) * ScreenWidth + left;
            while (bits != 0) {
                const int c = std::countl_zero(static_cast<std::uint8_t>(bits));
                bits &= ~(0x80u >> c);
                std::uint8_t* block = line + c * size;
                for (long long dy = 0; dy < size; ++dy, block += ScreenWidth)
                    for (long long dx = 0; dx < size; ++dx) block[dx] = colour;
                set += size * size;
            }
        }
    }
    return set;
}

// Native font units to screen pixels, rounded to the nearest.
long long Scale(long long units) {
    const long long scaled = units * Graph().textSize;
    return scaled >= 0 ? (scaled + SmallFontNativeSize / 2) / SmallFontNativeSize
                       : -((-scaled + SmallFontNativeSize / 2) / SmallFontNativeSize);
}

std::int64_t DrawStrokedText(long long x, long long y, std::string_view text, std::uint8_t colour) {
    const StrokeGlyph space = SmallFontGlyph(' ');
    std::int64_t set = 0;
    long long pen = 0; // in font units, so rounding does not add up along the text
    for (char c : text) {
        const StrokeGlyph glyph = SmallFontGlyph(static_cast<unsigned char>(c));
        if (!glyph.present) {
            pen += space.advance; // a character the font lacks leaves a gap
            continue;
        }
        const std::span<const StrokePoint> points = glyph.points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const long long px = x + Scale(pen + points[i].x);
            const long long py = y + Scale(points[i].y);
            if (!points[i].startsStroke) {
                set += GraphDrawLine(x + Scale(pen + points[i - 1].x), y + Scale(points[i - 1].y), px, py,
                                     colour);
            } else if (i + 1 == points.size() || points[i + 1].startsStroke) {
                set += GraphDrawLine(px, py, px, py, colour); // a stroke of one point is a dot
            }
        }
        pen += glyph.advance;
    }
    return set;
}

} // namespace

int RegisterBGIfont() {
    Graph().smallFontRegistered = true;
    return SmallFont;
}

void SetTextStyle(int font, int /*direction*/, int size) {
    GraphRequireActive();
    // A font that was never registered would have to come from disk, which holds none: the library
    // keeps to its bitmap font then.
    Graph().textFont = font == SmallFont && Graph().smallFontRegistered ? SmallFont : DefaultFont;
    Graph().textSize = std::clamp(size, 1, 10);
    GraphFinishCall(0);
}

void OutTextXY(int x, int y, std::string_view text) {
    GraphRequireActive();
    const std::uint8_t colour = Graph().colour;
    GraphFinishCall(Graph().textFont == SmallFont ? DrawStrokedText(x, y, text, colour)
                                                  : DrawBitmapText(x, y, text, colour));
}
