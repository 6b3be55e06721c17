/*
 * Writes a 32 x 32 grid as 32 lines of hex digits and reads such text back. The parser makes one
 * pass over the lines, skips blank and # lines, and stops at the first fault with its line number
 * and a message; text from the formatter parses back to the same grid when its values are 0 to 15.
 */
#include "formats/grid_text.h"

#include <cstdio>
#include <string_view>

namespace {

// The -1 for anything else is what the parser tests, so a digit must be checked before its value
// is stored.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Printable(char c) {
    // Unsigned, so that a byte from 0x80 up prints as two hex digits, 0xE9 for instance, instead
    // of a sign-extended number.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    if (u == ' ') return "a space";
    if (u == '\t') return "a tab";
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", u);
    return text;
}

} // namespace

std::string FormatGridText(const PixelGrid& grid) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(GridSize * (GridSize + 1));
    for (const auto& row : grid) {
        for (std::uint8_t v : row) text.push_back(Digits[v & 15]);
        text.push_back('\n');
    }
    return text;
}

ParsedGrid ParseGridText(std::string_view text) {
    ParsedGrid parsed;
    int rows = 0;
    int lineNumber = 0;
    // Returns a copy of the result, in which rows read before the fault are still filled in.
    auto fail = [&parsed](int line, std::string message) {
        parsed.errorLine = line;
        parsed.error = std::move(message);
        return parsed;
    };
    while (!text.empty()) {
        ++lineNumber;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Dropping the \r lets files with CRLF line ends parse; leading blanks stay and are
        // reported as bad characters.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (rows == GridSize) return fail(lineNumber, "more than 32 rows");
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (HexValue(line[i]) < 0)
                return fail(lineNumber, "bad character " + Printable(line[i]) + " in column " +
                                            std::to_string(i + 1) +
                                            " (a colour is one hex digit 0-9 or A-F)");
        }
        if (line.size() != GridSize)
            return fail(lineNumber, "row " + std::to_string(rows + 1) + " has " +
                                        std::to_string(line.size()) + " columns, expected 32");
        for (int x = 0; x < GridSize; ++x)
            parsed.grid[rows][x] = static_cast<std::uint8_t>(HexValue(line[static_cast<std::size_t>(x)]));
        ++rows;
    }
    if (rows != GridSize)
        return fail(lineNumber < 1 ? 1 : lineNumber,
                    "the text ends after " + std::to_string(rows) + " rows, expected 32");
    return parsed;
}
