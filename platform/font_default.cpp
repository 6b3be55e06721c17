// The default 8 x 8 bitmap font, turned from fonts/default_font.txt into a table by the compiler.
#include "platform/graph_fonts.h"

#include "platform/font_parse.h"

#include "default_font_text.inc"

namespace {

// The character code is the index into glyphs, so a lookup needs no search.
struct BitmapFont {
    std::array<BitmapGlyph, 256> glyphs{};
    int badLine = 0; // the first line at fault, 0 when the text is sound
};

// Expects a "glyph" line with a code, then one line per row. The first fault ends parsing with its
// line number in badLine, which the static_assert below turns into a failed build.
constexpr BitmapFont ParseBitmapFont(std::string_view text) {
    BitmapFont font;
    FontLines lines{text};
    std::string_view line;
    while (lines.Next(line)) {
        int code = 0;
        // The range tests come before the table access, so a bad code never indexes it. A code
        // defined twice is a fault.
        if (NextToken(line) != "glyph" || !ParseInt(NextToken(line), code) || code < 0 || code > 255 ||
            font.glyphs[static_cast<std::size_t>(code)].present) {
            font.badLine = lines.number;
            return font;
        }
        BitmapGlyph& glyph = font.glyphs[static_cast<std::size_t>(code)];
        glyph.present = true;
        for (std::uint8_t& row : glyph.rows) {
            if (!lines.Next(line) || line.size() != 8) {
                font.badLine = lines.number;
                return font;
            }
            for (std::size_t x = 0; x < 8; ++x) {
                // The leftmost character is bit 7, so "#......#" gives 0x80 | 0x01 = 0x81.
                if (line[x] == '#')
                    row = static_cast<std::uint8_t>(row | (0x80u >> x));
                else if (line[x] != '.') {
                    font.badLine = lines.number;
                    return font;
                }
            }
        }
    }
    return font;
}

constexpr BitmapFont defaultFont = ParseBitmapFont(default_font_text);
static_assert(defaultFont.badLine == 0, "fonts/default_font.txt has a malformed line");

} // namespace

// Any unsigned char fits the 256 entries. The reference stays valid for the whole run.
const BitmapGlyph& DefaultFontGlyph(unsigned char code) {
    return defaultFont.glyphs[code];
}
