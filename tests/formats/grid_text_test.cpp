// Grid text, the codec: 32 rows of 32 hex digits from the top, comments and blank lines passed over, and
// each refusal with the line it is on and its exact words.
#include "formats/grid_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Row y of a picture whose pixel (x, y) is (x + y) % 16.
std::string Row(int y) {
    std::string row;
    // Row 10, for example, starts at A and runs "ABCDEF0123456789" twice. Neighbouring rows differ
    // by one step, so a row that is lost or read twice shows up in the pixels.
    for (int x = 0; x < 32; ++x) row += "0123456789ABCDEF"[(x + y) % 16];
    return row;
}

// Rows are numbered by their place in the picture, so pieces joined in order, such as Rows(0, 10)
// and Rows(10, 10), carry the pattern on. The last row gets the line end too.
std::string Rows(int from, int count, const std::string& end = "\n") {
    std::string text;
    for (int y = from; y < from + count; ++y) text += Row(y) + end;
    return text;
}

TEST(GridText, FormatsEachRowAsThirtyTwoUpperCaseDigitsFromTheTop) {
    PixelGrid grid{};
    grid[0][0] = 10;
    grid[0][31] = 15;
    grid[31][1] = 1;
    const std::string text = FormatGridText(grid);
    // Each row is 32 digits and a line end, 33 bytes, the last row included.
    ASSERT_EQ(text.size(), 32u * 33);
    EXPECT_EQ(text.substr(0, 33), "A000000000000000000000000000000F\n");
    // The substring runs from byte 1023 to the end of the text, so this also proves that nothing
    // follows row 31.
    EXPECT_EQ(text.substr(31 * 33), "01000000000000000000000000000000\n");
}

TEST(GridText, ReadsRowsPastCommentsBlankLinesAndTrailingWhiteSpace) {
    const std::string text = "# a picture\n\n" + Rows(0, 10) + "#  more\n" + Rows(10, 10, " \t\r\n") + "\n" +
                             Rows(20, 12, "\r\n") + "\n# end";
    const ParsedGrid parsed = ParseGridText(text);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.errorLine, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(parsed.grid[y][x], (x + y) % 16) << x << ", " << y;
    // The last row needs no line end, and small letters are digits too.
    std::string lower = Rows(0, 31) + "abcdef0123456789abcdef0123456789";
    const ParsedGrid small = ParseGridText(lower);
    ASSERT_EQ(small.error, "");
    // Row 31 starts with "abcdef", so column 0 is 10 and column 5 is 15.
    EXPECT_EQ(small.grid[31][0], 10);
    EXPECT_EQ(small.grid[31][5], 15);
}

struct Refusal {
    std::string text;
    // Counted from 1 over the lines of the text, comments and blank lines included.
    int line;
    std::string error;
};

TEST(GridText, RefusesWithTheLineAndTheFault) {
    const std::string row = Row(0);
    const std::vector<Refusal> cases = {
        {"", 1, "the text ends after 0 rows, expected 32"},
        {"# nothing\n\n", 2, "the text ends after 0 rows, expected 32"},
        {"# only\n" + Rows(0, 31) + "\n", 33, "the text ends after 31 rows, expected 32"},
        {Rows(0, 5) + row.substr(0, 3) + "G" + row.substr(4) + "\n", 6,
         "bad character 'G' in column 4 (a colour is one hex digit 0-9 or A-F)"},
        {Rows(0, 2) + " " + row + "\n", 3,
         "bad character a space in column 1 (a colour is one hex digit 0-9 or A-F)"},
        {row.substr(0, 4) + "\t" + row.substr(5) + "\n", 1,
         "bad character a tab in column 5 (a colour is one hex digit 0-9 or A-F)"},
        {row.substr(0, 31) + std::string(1, '\0') + "\n", 1,
         "bad character 0x00 in column 32 (a colour is one hex digit 0-9 or A-F)"},
        {row.substr(0, 9) + "\x7F" + "\n", 1,
         "bad character 0x7F in column 10 (a colour is one hex digit 0-9 or A-F)"},
        {row.substr(0, 2) + "\xC3\xA9" + "\n", 1,
         "bad character 0xC3 in column 3 (a colour is one hex digit 0-9 or A-F)"},
        {Rows(0, 3) + row.substr(1) + "\n", 4, "row 4 has 31 columns, expected 32"},
        {Rows(0, 31) + row + "7\n", 32, "row 32 has 33 columns, expected 32"},
        {Rows(0, 32) + "\n# end\n" + row + "\n", 35, "more than 32 rows"},
    };
    for (const Refusal& c : cases) {
        const ParsedGrid parsed = ParseGridText(c.text);
        // The cases have no names, so the expected words tell which one failed.
        EXPECT_EQ(parsed.errorLine, c.line) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(GridText, AFormattedPictureReadsBackTheSame) {
    PixelGrid grid{};
    // Steps of 7 across and 3 down give pixel (1, 0) colour 7 and pixel (0, 1) colour 3, so unlike
    // Row's pattern this one changes when x and y are swapped.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) grid[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3) % 16);
    const ParsedGrid parsed = ParseGridText(FormatGridText(grid));
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.grid == grid);
}

} // namespace
