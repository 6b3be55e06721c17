// The banner font: 50 glyphs of 7 x 10 pixels, kept as readable rows in glyphs.txt and turned into the
// 500-byte table while compiling, so a malformed glyph file fails the build instead of a banner.
#include "kit/glyph_font.h"

#include "platform/graph.h"

#include "glyph_table_text.inc"

#include <stdexcept>

namespace {

constexpr int GlyphRows = 10;
constexpr int GlyphColumns = 7;
// Bit 6 is the leftmost pixel; the glyph's left edge lies this far right of the x passed.
constexpr int GlyphLeftOffset = 5;
constexpr char BlankCharacter = ' ';

struct ParsedGlyphs {
    std::array<std::uint8_t, GlyphCount * GlyphRows> rows{};
    std::array<char, GlyphCount> shows{};
};

// A plain loop rather than find(): the sanitizer build cannot evaluate the library's search at compile
// time.
constexpr std::size_t FindChar(std::string_view text, char wanted) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == wanted) return i;
    return std::string_view::npos;
}

constexpr std::string_view NextLine(std::string_view& text) {
    const std::size_t end = FindChar(text, '\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return line;
}

// The next line that is neither blank nor a comment.
constexpr std::string_view NextDataLine(std::string_view& text) {
    while (!text.empty()) {
        const std::string_view line = NextLine(text);
        if (!line.empty() && line.front() != ';') return line;
    }
    throw std::logic_error("glyph table: fewer than 50 glyphs");
}

constexpr int ParseNumber(std::string_view digits) {
    if (digits.empty()) throw std::logic_error("glyph table: glyph number missing");
    int value = 0;
    for (const char d : digits) {
        if (d < '0' || d > '9') throw std::logic_error("glyph table: bad glyph number");
        value = value * 10 + (d - '0');
    }
    return value;
}

// "glyph N 'C'": the glyph's number, which must come in order, and the character it shows.
constexpr char ParseHeader(std::string_view line, int expected) {
    constexpr std::string_view prefix = "glyph ";
    if (!line.starts_with(prefix)) throw std::logic_error("glyph table: glyph header expected");
    line.remove_prefix(prefix.size());
    const std::size_t space = FindChar(line, ' ');
    if (space == std::string_view::npos) throw std::logic_error("glyph table: glyph character missing");
    if (ParseNumber(line.substr(0, space)) != expected) throw std::logic_error("glyph table: out of order");
    const std::string_view quoted = line.substr(space + 1);
    if (quoted.size() != 3 || quoted[0] != '\'' || quoted[2] != '\'')
        throw std::logic_error("glyph table: character must be quoted");
    return quoted[1];
}

constexpr std::uint8_t ParseRow(std::string_view line) {
    if (line.size() != GlyphColumns) throw std::logic_error("glyph table: a row has seven pixels");
    std::uint8_t bits = 0;
    for (const char pixel : line) {
        if (pixel != '#' && pixel != '.') throw std::logic_error("glyph table: pixels are '#' or '.'");
        bits = static_cast<std::uint8_t>((bits << 1) | (pixel == '#' ? 1 : 0));
    }
    return bits;
}

constexpr ParsedGlyphs ParseGlyphTable(std::string_view text) {
    ParsedGlyphs parsed;
    for (int g = 0; g < GlyphCount; ++g) {
        parsed.shows[g] = ParseHeader(NextDataLine(text), g + 1);
        for (int r = 0; r < GlyphRows; ++r) parsed.rows[g * GlyphRows + r] = ParseRow(NextDataLine(text));
    }
    for (int g = 0; g < GlyphCount; ++g)
        for (int h = g + 1; h < GlyphCount; ++h)
            if (parsed.shows[g] == parsed.shows[h]) throw std::logic_error("glyph table: character twice");
    while (!text.empty())
        if (const std::string_view line = NextLine(text); !line.empty() && line.front() != ';')
            throw std::logic_error("glyph table: more than 50 glyphs");
    return parsed;
}

constexpr ParsedGlyphs Glyphs = ParseGlyphTable(glyph_table_text);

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
