// The bundled pictures as a user meets them: every grid in samples/ is built and installed, under a
// name the programs' DOS can list, as an image file and an icon that both hold its picture.
#include "formats/grid_text.h"
#include "ktpico/ktpico_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

using namespace ktpico_test;
namespace fs = std::filesystem;

namespace {

std::set<std::string> GridStems() {
    std::set<std::string> stems;
    for (const auto& e : fs::directory_iterator(fs::path(KTP_SOURCE_DIR) / "samples"))
        if (e.path().extension() == ".txt" && e.path().filename() != "CMakeLists.txt")
            stems.insert(e.path().stem().string());
    return stems;
}

PixelGrid SampleGrid(const std::string& stem) {
    return testing_support::ReadGridText(fs::path(KTP_SOURCE_DIR) / "samples" / (stem + ".txt"));
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A grid file that the build's list leaves out is never built, installed or shown on the page.
TEST(Samples, TheBuildListNamesEveryGridInTheFolder) {
    std::ifstream in(fs::path(KTP_SOURCE_DIR) / "samples" / "sample_names.cmake");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(set\(KTP_SAMPLE_NAMES ([a-z0-9 ]+)\))")));
    std::set<std::string> listed;
    std::istringstream names(m[1].str());
    for (std::string name; names >> name;) EXPECT_TRUE(listed.insert(name).second) << name << " listed twice";
    EXPECT_EQ(listed, GridStems());
}

// The programs' directory search shows only names of at most eight characters, a dot and three, of
// the characters DOS takes; and names that differ only in case would be one file to DOS.
TEST(Samples, EveryNameIsOneDosCanHold) {
    std::set<std::string> seen;
    for (const std::string& stem : GridStems()) {
        EXPECT_TRUE(std::regex_match(stem, std::regex("[a-z0-9_-]{1,8}"))) << stem;
        EXPECT_TRUE(seen.insert(Upper(stem)).second) << stem;
    }
}

// Whatever reads the built files (the gallery, LOAD, ktpico) sees the picture the grid text shows.
TEST(Samples, EachIsBuiltAsAnImageFileAndAnIconOfItsPicture) {
    const fs::path built = fs::path(KTP_BINARY_DIR) / "samples";
    const auto stems = GridStems();
    ASSERT_FALSE(stems.empty());
    for (const std::string& stem : stems) {
        const PixelGrid grid = SampleGrid(stem);
        for (const char* ext : {".KTP", ".ICO"}) {
            const fs::path file = built / (Upper(stem) + ext);
            ASSERT_TRUE(fs::exists(file)) << file;
            const auto info = Ktpico({"info", file.string()}, built);
            EXPECT_EQ(info.exitCode, 0) << info.err;
            // An image file whose size words fit its bytes; an icon RASTRUM's LOAD takes as it is.
            const char* says = ext == std::string(".KTP") ? "fits its size words" : "the 766-byte layout";
            EXPECT_NE(info.out.find(says), std::string::npos) << info.out;
            const auto r = Ktpico({"show", file.string()}, built);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            const ParsedGrid shown = ParseGridText(r.out);
            EXPECT_EQ(shown.error, "") << file;
            EXPECT_TRUE(shown.grid == grid) << file;
        }
    }
}

// The samples are there to show what the programs can draw: together they use every colour.
TEST(Samples, TogetherTheyUseAllSixteenColours) {
    std::set<int> colours;
    for (const std::string& stem : GridStems())
        for (const auto& row : SampleGrid(stem)) colours.insert(row.begin(), row.end());
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
}

} // namespace
