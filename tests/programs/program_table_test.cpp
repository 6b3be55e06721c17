// The program table as the page reads it: programs.json holds each program's data as the table has it,
// and each icon beside it is the program's grid-text picture from the desktop folder, in the screen's
// colours.
#include "programs/program_data.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path PageDir = fs::path(KTP_BINARY_DIR) / "page_programs";

// programs.json read by Python's standard JSON reader, as strict as the page's JSON.parse: for each
// object its keys, sorted, then each field as "KEY: VALUE" (a value that is not a string as JSON).
constexpr const char* ReadPageList = R"(
import json, sys
for entry in json.load(open(sys.argv[1], encoding='utf-8')):
    print('keys:', ' '.join(sorted(entry)))
    for key in sorted(entry):
        value = entry[key]
        print(key + ':', value if isinstance(value, str) else json.dumps(value))
)";

TEST(ProgramTable, ThePageListNamesBothProgramsWithTheirIconsAndSummaries) {
    const ProcessResult r =
        RunProcess({"/usr/bin/python3", "-c", ReadPageList, (PageDir / "programs.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Every program of the table, in the table's order (the page's landing lists them so), with the
    // fields the page reads and no others; each icon is the PNG beside the list.
    std::string expected;
    for (const ProgramData& program : ProgramTable) {
        const std::string id(program.id);
        expected += "keys: icon id name summary title\n";
        expected += "icon: " + id + ".png\n";
        expected += "id: " + id + "\n";
        expected += "name: " + std::string(program.name) + "\n";
        expected += "summary: " + std::string(program.summary) + "\n";
        expected += "title: " + std::string(program.title) + "\n";
    }
    EXPECT_EQ(r.out, expected);
    // Both programs, so that an empty list cannot agree with an empty table.
    EXPECT_EQ(ProgramTable.size(), 2u);
}

TEST(ProgramTable, EachPageIconIsTheDesktopPictureInTheScreenColours) {
    for (const char* id : {"tegelzet", "rastrum"}) {
        const Shot icon = LoadShot(PageDir / (std::string(id) + ".png"));
        ASSERT_EQ(icon.width, 32) << id;
        ASSERT_EQ(icon.height, 32) << id;
        const PixelGrid picture =
            ReadGridText(fs::path(KTP_SOURCE_DIR) / "desktop" / "icons" / (std::string(id) + ".txt"));
        std::vector<std::uint8_t> grid;
        for (const auto& row : picture) grid.insert(grid.end(), row.begin(), row.end());
        EXPECT_EQ(icon.index, grid) << id;
        // Black, blue, brown and white of the standard sixteen.
        ASSERT_GE(icon.rgb.size(), 48u) << id;
        for (const auto& [entry, r, g, b] : {std::array<int, 4>{0, 0x00, 0x00, 0x00},
                                             {1, 0x00, 0x00, 0xAA},
                                             {6, 0xAA, 0x55, 0x00},
                                             {15, 0xFF, 0xFF, 0xFF}}) {
            EXPECT_EQ(icon.rgb[entry * 3], r) << id << " entry " << entry;
            EXPECT_EQ(icon.rgb[entry * 3 + 1], g) << id << " entry " << entry;
            EXPECT_EQ(icon.rgb[entry * 3 + 2], b) << id << " entry " << entry;
        }
    }
}

// The keys of a desktop entry's main group, as KEY -> value.
std::map<std::string, std::string> DesktopEntry(const fs::path& file) {
    std::ifstream in(file);
    std::map<std::string, std::string> keys;
    for (std::string line; std::getline(in, line);) {
        const auto equals = line.find('=');
        if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
        keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// The menu entries are written by hand beside the table; they must say what it says.
TEST(ProgramTable, EachMenuEntryNamesItsProgramAsTheTableDoes) {
    for (const ProgramData& program : ProgramTable) {
        const std::string id(program.id);
        const fs::path file = fs::path(KTP_SOURCE_DIR) / "desktop" / (id + ".desktop");
        ASSERT_TRUE(fs::exists(file)) << file;
        std::map<std::string, std::string> entry = DesktopEntry(file);
        EXPECT_EQ(entry["Name"], program.name) << file;
        EXPECT_EQ(entry["GenericName"], program.title) << file;
        EXPECT_EQ(entry["Exec"], id + " %f") << file;
        EXPECT_EQ(entry["Icon"], id) << file;
        EXPECT_EQ(entry["StartupWMClass"], id) << file;
    }
}

TEST(ProgramTable, ReplayNamesTheTableProgramsInItsUsage) {
    const ProcessResult r = RunProcess({REPLAY_PATH});
    EXPECT_EQ(r.exitCode, 125);
    EXPECT_NE(r.err.find("usage: replay tegelzet|rastrum SCRIPT [--no-mouse-driver | --iret-mouse-driver] "
                         "[--no-vga]\n"),
              std::string::npos)
        << r.err;
}

} // namespace
