// ktpico's exit status by the kind of failure, for every command: 0 when everything was done, 1 when a
// file could not be read, converted or written (the others of a batch still done), 2 for a wrong
// command line, with nothing written.
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

namespace fs = std::filesystem;

TEST(KtpicoExitCodes, EachKindOfFailureHasItsStatus) {
    const struct {
        const char* kind;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> written; // new entries of the directory afterwards
    } cases[] = {
        {"done", {"to-ico", "A.KTP"}, 0, {"A.ICO"}},
        {"done", {"to-ktp", "B.ICO"}, 0, {"B.KTP"}},
        {"done", {"to-png", "A.KTP"}, 0, {"A.PNG"}},
        {"done", {"from-text", "A.TXT", "-o", "T.KTP"}, 0, {"T.KTP"}},
        {"done", {"show", "A.KTP"}, 0, {}},
        {"done", {"info", "A.KTP", "B.ICO"}, 0, {}},
        {"done", {"thumbnail", "-s", "64", "A.KTP", "T.PNG"}, 0, {"T.PNG"}},
        {"done", {"--help"}, 0, {}},
        // Read: a missing file, a directory, a broken file.
        {"missing", {"to-ico", "NONE.KTP"}, 1, {}},
        {"missing", {"show", "NONE.KTP"}, 1, {}},
        {"missing", {"info", "NONE.KTP"}, 1, {}},
        {"missing", {"from-png", "NONE.PNG", "-o", "X.KTP"}, 1, {}},
        {"missing", {"from-text", "NONE.TXT", "-o", "X.KTP"}, 1, {}},
        {"missing", {"thumbnail", "-s", "64", "NONE.KTP", "T.PNG"}, 1, {}},
        {"a directory", {"to-ktp", "DIR.ICO"}, 1, {}},
        {"broken", {"to-ico", "BAD.KTP"}, 1, {}},
        {"broken", {"info", "A.KTP", "BAD.KTP"}, 1, {}},
        {"broken", {"from-text", "BAD.TXT", "-o", "X.KTP"}, 1, {}},
        // Convert: the wrong kind for the command.
        {"wrong kind", {"to-ktp", "A.KTP"}, 1, {}},
        {"wrong kind", {"from-png", "A.KTP", "-o", "X.KTP"}, 1, {}},
        // A batch with one failure: the rest done, status 1.
        {"one of a batch", {"to-ico", "A.KTP", "NONE.KTP"}, 1, {"A.ICO"}},
        // Write: no directory to create the file in.
        {"cannot write", {"from-text", "A.TXT", "-o", "NO/T.KTP"}, 1, {}},
        // The command line.
        {"usage", {}, 2, {}},
        {"usage", {"frob", "A.KTP"}, 2, {}},
        {"usage", {"to-ico"}, 2, {}},
        {"usage", {"to-ico", "--frob", "A.KTP"}, 2, {}},
        {"usage", {"to-ico", "--scale", "2", "A.KTP"}, 2, {}},
        {"usage", {"show", "A.KTP", "B.ICO"}, 2, {}},
        {"usage", {"from-png", "A.PNG"}, 2, {}},
        {"usage", {"thumbnail", "A.KTP", "T.PNG"}, 2, {}},
        {"usage", {"to-ico", "A.KTP", "-o"}, 2, {}},
        {"cannot write", {"to-ico", "A.KTP", "-o", "NO"}, 1, {}},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += " " + a;
        SCOPED_TRACE(c.kind + line);
        TempDir dir;
        const PixelGrid grid = RandomGrid(3);
        WriteBytes(dir / "A.KTP", PackImageFile(grid));
        WriteBytes(dir / "B.ICO", IconBytes(grid));
        const std::string text = GridText(grid);
        WriteBytes(dir / "A.TXT", std::vector<std::uint8_t>(text.begin(), text.end()));
        WriteBytes(dir / "BAD.KTP", {0x1F, 0, 0x1F, 0, 1, 2, 3});
        WriteBytes(dir / "BAD.TXT", {'x', '\n'});
        fs::create_directory(dir / "DIR.ICO");
        const auto before = Entries(dir.path);
        const auto r = Ktpico(c.args, dir.path);
        EXPECT_EQ(r.exitCode, c.status) << r.err;
        std::vector<std::string> added;
        for (const auto& name : Entries(dir.path))
            if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
        EXPECT_EQ(added, c.written);
    }
}

} // namespace
