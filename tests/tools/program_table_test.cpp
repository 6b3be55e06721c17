// The program table as the page reads it: programs.json names both programs, and each icon beside it
// is the program's grid-text picture from the desktop folder, in the screen's colours.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path PageDir = fs::path(KTP_BINARY_DIR) / "page_programs";

// Binary mode keeps line endings as they are on disk, so a comparison is byte for byte. A file
// that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The 1024 colour indices of a grid-text file, comment and blank lines dropped.
std::vector<std::uint8_t> GridIndices(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::uint8_t> indices;
    for (std::string line; std::getline(in, line);) {
        // Only a # in the first column marks a comment; one further along would reach the digit
        // conversion and throw.
        if (line.empty() || line[0] == '#') continue;
        // Each character is one pixel, read as a single hex digit: "0F6" gives 0, 15, 6. A
        // character that is no hex digit, even a trailing space, makes stoi throw and fails the
        // test.
        for (const char c : line)
            indices.push_back(static_cast<std::uint8_t>(std::stoi(std::string(1, c), nullptr, 16)));
    }
    return indices;
}

TEST(ProgramTable, ThePageListNamesBothProgramsWithTheirIconsAndSummaries) {
    // The whole file is compared, so spacing, key order and the last newline count too.
    EXPECT_EQ(ReadText(PageDir / "programs.json"),
              "[{\"id\":\"tegelzet\",\"name\":\"TEGELZET\",\"title\":\"Picture to Icon Converter\","
              "\"icon\":\"tegelzet.png\",\"summary\":\"Shows the image files (.ktp) of a directory as tiles "
              "and writes a clicked tile as an icon.\"},\n"
              " {\"id\":\"rastrum\",\"name\":\"RASTRUM\",\"title\":\"Icon to Picture Converter\","
              "\"icon\":\"rastrum.png\",\"summary\":\"Loads an icon (.ico), shows its bytes and its picture, "
              "and saves it as an image file.\"}]\n");
}

TEST(ProgramTable, EachPageIconIsTheDesktopPictureInTheScreenColours) {
    for (const char* id : {"tegelzet", "rastrum"}) {
        const Shot icon = LoadShot(PageDir / (std::string(id) + ".png"));
        ASSERT_EQ(icon.width, 32) << id;
        ASSERT_EQ(icon.height, 32) << id;
        const std::vector<std::uint8_t> grid =
            GridIndices(fs::path(KTP_SOURCE_DIR) / "desktop" / "icons" / (std::string(id) + ".txt"));
        ASSERT_EQ(grid.size(), 1024u) << id;
        // Palette indices are compared, not colours, so a picture that looks the same with a
        // reordered palette fails.
        EXPECT_EQ(icon.index, grid) << id;
        // Black, blue, brown and white of the standard sixteen.
        ASSERT_GE(icon.rgb.size(), 48u) << id;
        // The first element spells out its type so that the list's element type can be deduced;
        // the others convert to it.
        for (const auto& [entry, r, g, b] : {std::array<int, 4>{0, 0x00, 0x00, 0x00},
                                             {1, 0x00, 0x00, 0xAA},
                                             {6, 0xAA, 0x55, 0x00},
                                             {15, 0xFF, 0xFF, 0xFF}}) {
            // Three bytes per entry: entry 15 reads bytes 45 to 47, hence the 48 asked for above.
            EXPECT_EQ(icon.rgb[entry * 3], r) << id << " entry " << entry;
            EXPECT_EQ(icon.rgb[entry * 3 + 1], g) << id << " entry " << entry;
            EXPECT_EQ(icon.rgb[entry * 3 + 2], b) << id << " entry " << entry;
        }
    }
}

TEST(ProgramTable, ReplayNamesTheTableProgramsInItsUsage) {
    const ProcessResult r = RunProcess({REPLAY_PATH});
    EXPECT_EQ(r.exitCode, 125);
    // A search, not an equality, so other text on standard error is allowed.
    EXPECT_NE(r.err.find("usage: replay tegelzet|rastrum SCRIPT [--no-mouse-driver | --iret-mouse-driver] "
                         "[--no-vga]\n"),
              std::string::npos)
        << r.err;
}

} // namespace
