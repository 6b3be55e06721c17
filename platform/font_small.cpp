// The small stroked font, turned from fonts/small_font.txt into a table by the compiler.
#include "platform/graph_fonts.h"

#include "platform/font_parse.h"

#include "small_font_text.inc"

namespace {

// A glyph owns no points: first and count mark its run in the font's shared points array.
struct GlyphEntry {
    std::size_t first = 0;
    std::size_t count = 0;
    int advance = 0;
    bool present = false;
};

struct StrokeFont {
    std::array<GlyphEntry, 128> glyphs{};
    std::array<StrokePoint, 4096> points{};
    std::size_t pointCount = 0;
    int badLine = 0;
};

// Turns "3,-2" into x = 3, y = -2. The limits keep both values within int8_t, so the casts lose
// nothing; point is written only when the whole token is good.
constexpr bool ParsePoint(std::string_view token, StrokePoint& point) {
    const std::size_t comma = FindChar(token, ',');
    int x = 0;
    int y = 0;
    if (comma == token.size() || !ParseInt(token.substr(0, comma), x) ||
        !ParseInt(token.substr(comma + 1), y) || x < -32 || x > 64 || y < -32 || y > 32)
        return false;
    point.x = static_cast<std::int8_t>(x);
    point.y = static_cast<std::int8_t>(y);
    return true;
}

constexpr StrokeFont ParseStrokeFont(std::string_view text) {
    StrokeFont font;
    FontLines lines{text};
    std::string_view line;
    // Null until the first header, which is how points that come before any glyph are recognised
    // as a fault.
    GlyphEntry* glyph = nullptr;
    while (lines.Next(line)) {
        std::string_view rest = line;
        const std::string_view first = NextToken(rest);
        if (first == "glyph") {
            int code = 0;
            int advance = 0;
            const std::string_view codeToken = NextToken(rest);
            // The name must still be consumed, or it would be read as the advance.
            NextToken(rest); // the glyph's name, for the reader
            if (!ParseInt(codeToken, code) || code < 0 || code > 127 ||
                font.glyphs[static_cast<std::size_t>(code)].present || !ParseInt(NextToken(rest), advance) ||
                advance < 0 || !rest.empty()) {
                font.badLine = lines.number;
                return font;
            }
            glyph = &font.glyphs[static_cast<std::size_t>(code)];
            glyph->present = true;
            glyph->advance = advance;
            // Points are appended in text order, so those up to the next header form one unbroken
            // run from here. A header with no stroke lines keeps a count of 0 and is valid, as a
            // blank needs.
            glyph->first = font.pointCount;
            continue;
        }
        // A stroke: at least two points, the first one lifting the pen.
        rest = line;
        // Each text line is one stroke: "0,0 4,0 4,6" stores three points flagged true, false,
        // false, so nothing joins it to the line before.
        bool startsStroke = true;
        int inStroke = 0;
        for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest)) {
            StrokePoint point;
            // The test for a full array comes before the store below, so too large a font stops
            // the build instead of writing past the end.
            if (glyph == nullptr || font.pointCount == font.points.size() || !ParsePoint(token, point)) {
                font.badLine = lines.number;
                return font;
            }
            point.startsStroke = startsStroke;
            startsStroke = false;
            font.points[font.pointCount++] = point;
            ++glyph->count;
            ++inStroke;
        }
        if (inStroke < 1) {
            font.badLine = lines.number;
            return font;
        }
    }
    return font;
}

constexpr StrokeFont smallFont = ParseStrokeFont(small_font_text);
static_assert(smallFont.badLine == 0, "fonts/small_font.txt has a malformed line");

} // namespace

StrokeGlyph SmallFontGlyph(unsigned char code) {
    // The table covers codes 0 to 127 only, while an unsigned char reaches 255; higher codes get a
    // default StrokeGlyph.
    if (code >= smallFont.glyphs.size()) return {};
    const GlyphEntry& entry = smallFont.glyphs[code];
    // The span refers to the constant table, so it stays valid for the whole run and the caller
    // frees nothing. A code the text leaves out gives an empty span, advance 0 and present false.
    return {std::span<const StrokePoint>(smallFont.points).subspan(entry.first, entry.count), entry.advance,
            entry.present};
}
