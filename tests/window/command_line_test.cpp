// The window programs' command line: --help and --version answer and end; a bad command line ends with
// exit code 2 and one line on standard error, before any window is opened.
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "test_support.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;
using testing_support::TempDir;

struct Program {
    const char* command;
    const char* path;
};

std::vector<Program> Programs() {
#if defined(TEGELZET_PATH) && defined(RASTRUM_PATH)
    return {{"tegelzet", TEGELZET_PATH}, {"rastrum", RASTRUM_PATH}};
#else
    return {};
#endif
}

// No display answers here: a program that went on to open a window would say so on a second line.
class WindowCommandLine : public testing::Test {
  protected:
    void SetUp() override {
        if (Programs().empty()) GTEST_SKIP() << "the window programs are not built";
        testing_support::SetEnvironment("DISPLAY", ":65000");
        testing_support::SetEnvironment("SDL_VIDEODRIVER", "x11");
    }
};

int Lines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

TEST_F(WindowCommandLine, BadCommandLinesEndWithTwoAndOneLine) {
    TempDir dir;
    testing_support::WriteText(dir / "plain.txt", "x");
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-x"},
        {"--scale"},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "2x"},
        {"--scale=-1"},
        {"--fullscreen", "--help=yes"},
        {(dir / "missing").string()},
        {dir.path.string(), dir.path.string()},
    };
    for (const Program& program : Programs()) {
        for (const auto& args : cases) {
            std::vector<std::string> argv{program.path};
            argv.insert(argv.end(), args.begin(), args.end());
            const ProcessResult r = RunProcess(argv, dir.path);
            const std::string what = std::string(program.command) + " " + args.front();
            EXPECT_EQ(r.exitCode, 2) << what << "\n" << r.err;
            EXPECT_EQ(Lines(r.err), 1) << what << "\n" << r.err;
            EXPECT_EQ(r.err.rfind(std::string(program.command) + ": ", 0), 0u) << what << "\n" << r.err;
            EXPECT_EQ(r.out, "") << what;
        }
    }
}

// A file starts the program beside it, so the program goes on to look for its mouse, which this
// display lacks (exit code 1 and the host's line). A name the programs would not list gets one line
// first that says so and names the way to give it one.
TEST_F(WindowCommandLine, AFileStartsTheProgramAndANameDosCannotHoldIsNamed) {
    TempDir dir;
    const struct {
        const char* name;
        bool named;
    } cases[] = {
        {"PIC.KTP", false}, {"plain.txt", false},    {"12345678.ico", false},
        {"NOEXT", false},   {"123456789.ktp", true}, {"a b.ktp", true},
        {"pic.jpeg", true}, {"x.y.ico", true},       {"trail.", true},
    };
    for (const Program& program : Programs()) {
        for (const auto& c : cases) {
            testing_support::WriteText(dir / c.name, "x");
            const ProcessResult r = RunProcess({program.path, (dir / c.name).string()}, dir.path);
            const std::string what = std::string(program.command) + " " + c.name;
            EXPECT_EQ(r.exitCode, 1) << what << "\n" << r.err;
            const bool named = r.err.find("--dos-names") != std::string::npos;
            EXPECT_EQ(named, c.named) << what << "\n" << r.err;
            // One line, the first; what follows is the host's (and, in a sanitizer build, the desktop
            // libraries' leak report).
            if (c.named) {
                EXPECT_EQ(r.err.find("--dos-names", r.err.find('\n')), std::string::npos) << what << "\n"
                                                                                          << r.err;
                EXPECT_EQ(r.err.rfind(std::string(program.command) + ": " + c.name + " ", 0), 0u)
                    << what << "\n"
                    << r.err;
            }
        }
    }
}

// The hint on a name the programs would not list can be followed as it stands: the command it names,
// run as given, writes the file under a name DOS holds, of the kind the program lists. TEGELZET's hint
// copies an image file as it is; RASTRUM's copies an icon of the programs' own as it is, and makes one
// of an image file.
TEST_F(WindowCommandLine, TheHintOnANameIsACommandThatGivesItOne) {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x / 4 + y) % 16);
    const std::vector<std::uint8_t> image = PackImageFile(grid);
    const auto iconBytes = EncodeIcon(grid);
    const std::vector<std::uint8_t> icon(iconBytes.begin(), iconBytes.end());
    const struct {
        const char* program;
        const char* file;
        const std::vector<std::uint8_t>* bytes;
        const char* listed;
        const std::vector<std::uint8_t>* expected;
    } cases[] = {
        {"tegelzet", "my pic.ktp", &image, "MYPIC.KTP", &image},
        {"rastrum", "my icon.ico", &icon, "MYICON.ICO", &icon},
        {"rastrum", "it's a picture.ktp", &image, "IT'SAPIC.ICO", &icon},
    };
    const std::vector<Program> programs = Programs();
    for (const auto& c : cases) {
        const Program* program = nullptr;
        for (const Program& p : programs)
            if (std::string(p.command) == c.program) program = &p;
        ASSERT_NE(program, nullptr);
        TempDir dir;
        std::filesystem::create_directory(dir / "art");
        testing_support::WriteBytes(dir / "art" / c.file, *c.bytes);
        const ProcessResult r = RunProcess({program->path, "art/" + std::string(c.file)}, dir.path);
        const auto from = r.err.find("(ktpico "), to = r.err.find(" gives it one)");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << r.err;
        const std::string command = r.err.substr(from + 1, to - from - 1);
        const ProcessResult run = RunProcess(
            {"/bin/sh", "-c", "PATH=$(dirname \"$1\"):$PATH; " + command, "sh", KTPICO_PATH}, dir.path);
        EXPECT_EQ(run.exitCode, 0) << command << "\n" << run.err;
        ASSERT_TRUE(std::filesystem::exists(dir / "art" / c.listed)) << command << "\n" << run.err;
        EXPECT_EQ(testing_support::ReadBytes(dir / "art" / c.listed), *c.expected) << command;
    }
}

TEST_F(WindowCommandLine, HelpAndVersionAnswerOnStandardOutput) {
    for (const Program& program : Programs()) {
        const ProcessResult help = RunProcess({program.path, "--help"});
        EXPECT_EQ(help.exitCode, 0) << help.err;
        EXPECT_EQ(help.err, "");
        for (const char* option : {"--fullscreen", "--scale N", "--help", "--version", "DIRECTORY", "FILE"})
            EXPECT_NE(help.out.find(option), std::string::npos)
                << program.command << " --help lacks " << option;
        const ProcessResult version = RunProcess({program.path, "--version"});
        EXPECT_EQ(version.exitCode, 0) << version.err;
        EXPECT_EQ(version.out.rfind(std::string(program.command) + " ", 0), 0u) << version.out;
        EXPECT_EQ(Lines(version.out), 1) << version.out;
    }
}

// A command line that is right goes on past the options to look for the display, which is not there:
// exit code 1, not the usage error's 2.
TEST_F(WindowCommandLine, GoodCommandLinesGetPastTheOptions) {
    TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"--scale=4"},
        {"--scale=16"},
        {"--scale", "1"},
        {"--fullscreen", "--scale=2"},
        {"--", dir.path.string()},
    };
    for (const Program& program : Programs()) {
        for (const auto& args : cases) {
            std::vector<std::string> argv{program.path};
            argv.insert(argv.end(), args.begin(), args.end());
            const ProcessResult r = RunProcess(argv, dir.path);
            EXPECT_EQ(r.exitCode, 1) << program.command << " " << args.front() << "\n" << r.err;
            EXPECT_EQ(r.err.find("see --help"), std::string::npos)
                << program.command << " " << args.front() << "\n"
                << r.err;
        }
    }
}

// A file in the root directory starts the program in "/", not in a directory of no name. The test takes
// whatever regular file this machine has there, and is skipped on one that has none.
TEST_F(WindowCommandLine, AFileInTheRootDirectoryStartsTheProgramThere) {
    std::string file;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/", error))
        if (entry.is_regular_file(error)) {
            file = entry.path().string();
            break;
        }
    if (file.empty()) GTEST_SKIP() << "no regular file in /";
    TempDir dir;
    for (const Program& program : Programs()) {
        const ProcessResult r = RunProcess({program.path, file}, dir.path);
        EXPECT_EQ(r.exitCode, 1) << program.command << " " << file << "\n" << r.err;
        EXPECT_EQ(r.err.find("cannot start in"), std::string::npos) << program.command << " " << file << "\n"
                                                                    << r.err;
    }
}

} // namespace
