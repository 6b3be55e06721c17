// The banner font: 50 glyphs of 7 x 10 pixels, kept as readable rows in glyphs.txt and turned into the
// 500-byte table while compiling, so a malformed glyph file fails the build instead of a banner.
#include "kit/glyph_font.h"

#include "platform/font_parse.h"
#include "platform/graph.h"

#include "glyph_table_text.inc"

namespace {

constexpr int GlyphRows = 10;
constexpr int GlyphColumns = 7;
// Bit 6 is the leftmost pixel; the glyph's left edge lies this far right of the x passed.
constexpr int GlyphLeftOffset = 5;
constexpr char BlankCharacter = ' ';

struct ParsedGlyphs {
    std::array<std::uint8_t, GlyphCount * GlyphRows> rows{};
    std::array<char, GlyphCount> shows{};
    int badLine = 0; // the first line at fault, 0 when the text is sound
};

// "'C'": the character a glyph shows.
constexpr bool ParseShown(std::string_view rest, char& shown) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.size() != 3 || rest[0] != '\'' || rest[2] != '\'') return false;
    shown = rest[1];
    return true;
}

constexpr bool ParseRow(std::string_view line, std::uint8_t& bits) {
    if (line.size() != GlyphColumns) return false;
    bits = 0;
    for (const char pixel : line) {
        if (pixel != '#' && pixel != '.') return false;
        bits = static_cast<std::uint8_t>((bits << 1) | (pixel == '#' ? 1 : 0));
    }
    return true;
}

// "glyph N 'C'" and ten rows for each of the 50 glyphs, numbered in order, each character once.
constexpr ParsedGlyphs ParseGlyphTable(std::string_view text) {
    ParsedGlyphs parsed;
    FontLines lines{text};
    std::string_view line;
    for (int g = 0; g < GlyphCount; ++g) {
        int number = 0;
        char& shown = parsed.shows[static_cast<std::size_t>(g)];
        if (!lines.Next(line) || NextToken(line) != "glyph" || !ParseInt(NextToken(line), number) ||
            number != g + 1 || !ParseShown(line, shown)) {
            parsed.badLine = lines.number;
            return parsed;
        }
        for (int h = 0; h < g; ++h)
            if (parsed.shows[static_cast<std::size_t>(h)] == shown) {
                parsed.badLine = lines.number;
                return parsed;
            }
        for (int r = 0; r < GlyphRows; ++r)
            if (!lines.Next(line) ||
                !ParseRow(line, parsed.rows[static_cast<std::size_t>(g * GlyphRows + r)])) {
                parsed.badLine = lines.number;
                return parsed;
            }
    }
    if (lines.Next(line)) parsed.badLine = lines.number; // more than 50 glyphs
    return parsed;
}

constexpr ParsedGlyphs Glyphs = ParseGlyphTable(glyph_table_text);
static_assert(Glyphs.badLine == 0, "kit/glyphs.txt has a malformed line");

} // namespace

const std::array<std::uint8_t, GlyphCount* 10> GlyphTable = Glyphs.rows;

void DrawGlyph(int x, int y, int glyph, int colour, int style) {
    // Numbers outside the table draw nothing rather than reading beyond it.
    if (glyph < 1 || glyph > GlyphCount) return;
    const std::size_t first = static_cast<std::size_t>(glyph - 1) * GlyphRows;
    int c = GlyphLeftOffset;
    int t = y;
    for (int r = 0; r < GlyphRows; ++r) {
        const bool odd = r % 2 == 1;
        switch (style) {
        case 1:
            if (odd) c -= 1;
            break;
        case 2:
            t += 1;
            break;
        case 3:
            if (odd) {
                c -= 1;
                t += 1;
            }
            break;
        default:
            break;
        }
        const std::uint8_t row = GlyphTable[first + static_cast<std::size_t>(r)];
        for (int bit = 6; bit >= 0; --bit)
            if ((row >> bit) & 1) PutPixel(x + c + 6 - bit, t + r, colour);
    }
}

int GlyphNumberOf(char c) {
    for (int g = 0; g < GlyphCount; ++g)
        if (Glyphs.shows[g] == c) return g + 1;
    return 0;
}

std::array<std::uint8_t, 30> BannerOf(std::string_view text) {
    const auto blank = static_cast<std::uint8_t>(GlyphNumberOf(BlankCharacter));
    std::array<std::uint8_t, 30> banner;
    banner.fill(blank);
    for (std::size_t i = 0; i < banner.size() && i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const int number = GlyphNumberOf(c);
        // A character the font cannot show becomes a gap, never an invalid glyph number.
        banner[i] = number != 0 ? static_cast<std::uint8_t>(number) : blank;
    }
    return banner;
}

void DrawGlyphBanner(std::string_view text, Point at) {
    const std::array<std::uint8_t, 30> banner = BannerOf(text);
    for (std::size_t i = 0; i < banner.size(); ++i) {
        const int x = at.x + 10 * static_cast<int>(i);
        DrawGlyph(x, at.y, banner[i], 15, 0);
        DrawGlyph(x + 1, at.y + 1, banner[i], 7, 0);
    }
}
