// One file named several ways is one file: relative, absolute, through "." and "..", through a linked
// directory, as an input and as the directory of the outputs; and however many long names shorten to
// the same letters, no two outputs ever take one name.
#include "ktpico_run.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <set>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

namespace fs = std::filesystem;

// Each spelling of pics/A.KTP after the first is a repeat: refused, naming the first, and only one
// output is written.
TEST(KtpicoOneFile, AnInputNamedSeveralWaysIsOneInput) {
    if (!testing_support::SpecialFilesExist()) GTEST_SKIP() << "no links here";
    const struct {
        const char* label;
        std::vector<std::string> options;
        std::string output; // the one output, from the test's directory
    } cases[] = {
        {"beside the input", {"to-ico"}, "pics/A.ICO"},
        {"beside the input, DOS names", {"to-ico", "--dos-names"}, "pics/A.ICO"},
        {"into a directory", {"to-ico", "-o", "out"}, "out/A.ICO"},
        {"into a directory, DOS names", {"to-ico", "--dos-names", "-o", "out"}, "out/A.ICO"},
        {"to-png, DOS names", {"to-png", "--dos-names", "-o", "out"}, "out/A.PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        fs::create_directories(dir / "pics");
        fs::create_directories(dir / "out");
        fs::create_directory_symlink("pics", dir / "linked");
        const PixelGrid grid = RandomGrid(5);
        WriteBytes(dir / "pics" / "A.KTP", PackImageFile(grid));
        const std::vector<std::string> spellings = {
            "pics/A.KTP",   "./pics/A.KTP",         (dir / "pics" / "A.KTP").string(),  "pics/./A.KTP",
            "linked/A.KTP", "linked/../pics/A.KTP", (dir / "linked" / "A.KTP").string()};
        std::vector<std::string> args = c.options;
        args.insert(args.end(), spellings.begin(), spellings.end());
        const auto r = Ktpico(args, dir.path);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        for (std::size_t i = 1; i < spellings.size(); ++i)
            EXPECT_NE(r.err.find("ktpico: " + spellings[i] + ": its output "), std::string::npos)
                << spellings[i] << " is not refused as a repeat:\n"
                << r.err;
        EXPECT_NE(r.err.find("7 files: 1 converted, 6 refused"), std::string::npos) << r.err;
        std::vector<std::string> written;
        for (const char* folder : {"pics", "out"})
            for (const auto& e : fs::directory_iterator(dir / folder))
                if (e.path().filename() != "A.KTP")
                    written.push_back(std::string(folder) + "/" + e.path().filename().string());
        EXPECT_EQ(written, std::vector<std::string>{c.output});
    }
}

// Twelve long names that shorten to the same letters, their directory spelt three ways, with outputs
// beside them or in one directory also spelt through a link: twelve outputs of twelve names, each
// DOS's and each its own input's picture, the same names on a rerun.
TEST(KtpicoOneFile, NamesThatShortenAlikeNeverShareAnOutput) {
    if (!testing_support::SpecialFilesExist()) GTEST_SKIP() << "no links here";
    for (const bool intoOne : {false, true}) {
        SCOPED_TRACE(intoOne ? "into one directory" : "beside the inputs");
        TempDir dir;
        fs::create_directories(dir / "pics");
        fs::create_directories(dir / "out");
        fs::create_directory_symlink("out", dir / "outlink");
        std::vector<std::string> inputs;
        std::vector<PixelGrid> grids;
        for (int i = 1; i <= 12; ++i) {
            const std::string name = "holiday picture " + std::to_string(i) + ".ktp";
            grids.push_back(RandomGrid(static_cast<unsigned>(100 + i)));
            WriteBytes(dir / "pics" / name, PackImageFile(grids.back()));
            const std::string folder[] = {"pics/", "./pics/../pics/", (dir / "pics").string() + "/"};
            inputs.push_back(folder[i % 3] + name);
        }
        for (int run = 0; run < 2; ++run) {
            std::vector<std::string> args{"to-ico", "--dos-names"};
            if (intoOne) args.insert(args.end(), {"-o", run == 0 ? "out" : "outlink/"});
            args.insert(args.end(), inputs.begin(), inputs.end());
            const auto r = Ktpico(args, dir.path);
            ASSERT_EQ(r.exitCode, 0) << r.err;
            // INPUT -> OUTPUT, one line each, an output once only.
            std::set<std::string> names;
            for (std::size_t i = 0; i < inputs.size(); ++i) {
                const std::string start = inputs[i] + " -> ";
                const std::size_t at = r.err.find(start);
                ASSERT_NE(at, std::string::npos) << inputs[i] << "\n" << r.err;
                const std::size_t end = r.err.find('\n', at);
                const std::string output = r.err.substr(at + start.size(), end - at - start.size());
                const std::string name = fs::path(output).filename().string();
                EXPECT_TRUE(names.insert(name).second) << name << " twice";
                EXPECT_LE(name.size(), 12u) << name;
                EXPECT_EQ(name.substr(name.size() - 4), ".ICO") << name;
                const fs::path written = intoOne ? dir / "out" / name : dir / "pics" / name;
                EXPECT_EQ(ReadBytes(written), IconBytes(grids[i])) << inputs[i] << " -> " << name;
            }
            EXPECT_EQ(names.size(), 12u);
            std::size_t icons = 0;
            for (const auto& e : fs::directory_iterator(dir / (intoOne ? "out" : "pics")))
                icons += e.path().extension() == ".ICO";
            EXPECT_EQ(icons, 12u);
        }
    }
}

} // namespace
