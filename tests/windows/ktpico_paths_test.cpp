// ktpico on Windows' paths: drive letters, either separator, the \\?\ form of a path, names in any
// script, and the names Windows keeps for its devices, each converted or refused by name.
#include "ktpico/ktpico_run.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ktpico_test::IconBytes;
using ktpico_test::Ktpico;
using ktpico_test::RandomGrid;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string Slashed(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

TEST(KtpicoWindowsPaths, EveryFormOfAPathIsConverted) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    const std::string root = Utf8(dir.path); // C:\tmp\ktp-test-N
    const struct {
        const char* label;
        std::string input; // as given on the command line
        fs::path output;   // where the icon must be
    } cases[] = {
        {"drive and backslashes", root + "\\sub\\a.ktp", dir / "sub" / "a.ico"},
        {"drive and slashes", Slashed(root) + "/sub/b.ktp", dir / "sub" / "b.ico"},
        {"relative, backslash", "sub\\c.ktp", dir / "sub" / "c.ico"},
        {"drive-relative", root.substr(0, 2) + "d.ktp", dir / "d.ico"},
        {"the \\\\?\\ form", "\\\\?\\" + root + "\\sub\\e.ktp", dir / "sub" / "e.ico"},
        {"not ASCII", "sub\\Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC.ktp",
         dir / "sub" / FromUtf8("Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC.ico")},
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path input = c.output;
        input.replace_extension(".ktp");
        WriteBytes(input, PackImageFile(RandomGrid(seed)));
        const auto r = Ktpico({"to-ico", c.input}, dir.path);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        ASSERT_TRUE(fs::exists(c.output)) << r.err;
        EXPECT_EQ(ReadBytes(c.output), IconBytes(RandomGrid(seed)));
        ++seed;
    }
}

// A name in another script is named in the messages as it is, and an output directory of that kind
// takes the outputs.
TEST(KtpicoWindowsPaths, ANameInAnyScriptIsNamedRightInTheMessages) {
    TempDir dir;
    const std::string name = "Zo\xC3\xAB \xE6\x97\xA5\xE6\x9C\xAC.png";
    WriteBytes(dir.path / FromUtf8(name), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    const auto r = Ktpico({"to-ktp", name}, dir.path);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("\nktpico: " + name + ": a PNG"), std::string::npos) << r.err;
    const std::string folder = "\xE6\x97\xA5\xE6\x9C\xAC";
    fs::create_directory(dir.path / FromUtf8(folder));
    WriteBytes(dir / "x.ktp", PackImageFile(RandomGrid(9)));
    const auto w = Ktpico({"to-ico", "-o", folder, "x.ktp"}, dir.path);
    EXPECT_EQ(w.exitCode, 0) << w.err;
    EXPECT_EQ(ReadBytes(dir.path / FromUtf8(folder) / "x.ico"), IconBytes(RandomGrid(9)));
}

// Windows keeps CON, PRN, AUX, NUL, COM1-9 and LPT1-9 for its devices: ktpico neither reads nor writes
// one, and --dos-names gives an output whose DOS name would be one a name Windows holds.
TEST(KtpicoWindowsPaths, DeviceNamesAreRefusedOrAvoided) {
    TempDir dir;
    const auto read = Ktpico({"to-ico", "NUL.ktp"}, dir.path);
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_NE(read.err.find("NUL.ktp: not a regular file"), std::string::npos) << read.err;
    std::string text;
    for (int row = 0; row < 32; ++row) text += std::string(32, '3') + "\n";
    testing_support::WriteText(dir / "grid.txt", text);
    for (const char* device : {"AUX.ico", "con.ktp", "LPT1.ICO"}) {
        const auto write = Ktpico({"from-text", "grid.txt", "-o", device}, dir.path);
        EXPECT_EQ(write.exitCode, 1) << device;
        EXPECT_NE(write.err.find(std::string(device) + ": a name Windows keeps for a device"),
                  std::string::npos)
            << write.err;
    }
    // "co n.ktp" is a file's name; DOS's form of it, CON, is a device's.
    WriteBytes(dir / "co n.ktp", PackImageFile(RandomGrid(5)));
    const auto avoided = Ktpico({"to-ico", "--dos-names", "co n.ktp"}, dir.path);
    EXPECT_EQ(avoided.exitCode, 0) << avoided.err;
    EXPECT_EQ(ReadBytes(dir / "CON_.ICO"), IconBytes(RandomGrid(5)));
}

// A target another program holds open cannot be replaced on Windows: ktpico says so, and the earlier
// file stays whole, with no temporary left beside it.
TEST(KtpicoWindowsPaths, ATargetHeldOpenIsRefusedAndKeptWhole) {
    TempDir dir;
    WriteBytes(dir / "x.ktp", PackImageFile(RandomGrid(6)));
    const std::vector<std::uint8_t> earlier(766, 0x42);
    WriteBytes(dir / "x.ico", earlier);
    const HANDLE held = CreateFileW((dir / "x.ico").wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto r = Ktpico({"to-ico", "x.ktp"}, dir.path);
    CloseHandle(held);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("x.ico: cannot replace the file: it is open in another program"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadBytes(dir / "x.ico"), earlier);
    EXPECT_EQ(ktpico_test::Entries(dir.path), (std::vector<std::string>{"x.ico", "x.ktp"}));
    // Once it is let go, the same command replaces it.
    EXPECT_EQ(Ktpico({"to-ico", "x.ktp"}, dir.path).exitCode, 0);
    EXPECT_EQ(ReadBytes(dir / "x.ico"), IconBytes(RandomGrid(6)));
}

// What a killed writer left goes with the next write into that directory, found by Windows' own
// liveness check of the process named in the temporary's name; a running writer's stays.
TEST(KtpicoWindowsPaths, AKilledWritersTemporaryIsSweptAndALiveOnesKept) {
    TempDir dir;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION ended{};
    std::wstring line = L"cmd.exe /c exit 0";
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &ended));
    WaitForSingleObject(ended.hProcess, INFINITE);
    CloseHandle(ended.hProcess);
    CloseHandle(ended.hThread);
    const std::string gone = ".X.ICO." + std::to_string(ended.dwProcessId) + "-1.tmp";
    const std::string live = ".Y.ICO." + std::to_string(GetCurrentProcessId()) + "-1.tmp";
    const std::string never = ".Z.ICO.2147483644-1.tmp"; // an id no process has had
    WriteBytes(dir / gone, {1, 2, 3});
    WriteBytes(dir / never, {7, 8, 9});
    WriteBytes(dir / live, {4, 5, 6});
    WriteBytes(dir / "x.ktp", PackImageFile(RandomGrid(7)));
    const auto r = Ktpico({"to-ico", "x.ktp"}, dir.path);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(fs::exists(dir / gone));
    EXPECT_FALSE(fs::exists(dir / never));
    EXPECT_TRUE(fs::exists(dir / live));
}

} // namespace
