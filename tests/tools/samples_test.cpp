// The bundled pictures: enough of them, proper grids, all colours, and built into both formats.
#include "ktpico_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

using namespace ktpico_test;
namespace fs = std::filesystem;

namespace {

// The build's own CMakeLists.txt has the same extension as the grids, so it is left out by name.
// Directory iteration has no set order; sorting gives both tests the same sequence on every
// machine.
std::vector<fs::path> SampleGrids() {
    std::vector<fs::path> grids;
    for (const auto& e : fs::directory_iterator(fs::path(KTP_SOURCE_DIR) / "samples"))
        if (e.path().extension() == ".txt" && e.path().filename() != "CMakeLists.txt")
            grids.push_back(e.path());
    std::sort(grids.begin(), grids.end());
    return grids;
}

// The rows of a grid text file: comment and blank lines dropped.
std::string Rows(const fs::path& file) {
    std::ifstream in(file);
    std::string rows;
    // getline drops the line end, so it is put back on each kept row, the last one too. A file
    // that cannot be opened gives an empty string.
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows += line + "\n";
    return rows;
}

TEST(Samples, AtLeastTwelvePicturesWithDosNamesUsingAllSixteenColours) {
    const auto grids = SampleGrids();
    EXPECT_GE(grids.size(), 12u);
    // One set gathers the characters of all the pictures, so no single picture has to use all
    // sixteen.
    std::set<char> colours;
    for (const auto& g : grids) {
        EXPECT_LE(g.stem().string().size(), 8u) << g;
        for (char c : Rows(g))
            if (c != '\n') colours.insert(c);
    }
    EXPECT_EQ(colours.size(), 16u);
}

TEST(Samples, TheBuildMakesBothFilesOfEveryPicture) {
    const fs::path built = fs::path(KTP_BINARY_DIR) / "samples";
    for (const auto& g : SampleGrids()) {
        std::string upper = g.stem().string();
        // toupper is undefined for a negative char, hence the cast to unsigned char first.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string rows = Rows(g);
        for (const char* ext : {".KTP", ".ICO"}) {
            const fs::path file = built / (upper + ext);
            // Stops the test here, since file_size throws on a missing file.
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_EQ(fs::file_size(file), ext == std::string(".KTP") ? 518u : 766u) << file;
            const auto r = Ktpico({"show", file.string()}, built);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            // The built file, shown as text, must give back its source rows exactly, for the icon
            // as well.
            EXPECT_EQ(r.out, rows) << file;
        }
    }
}

} // namespace
