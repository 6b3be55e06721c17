// EXIT's way back to the start directory: taken, the program ends with exit code 0; refused (the
// directory removed or made a file meanwhile), the run-time error report with the DOS error number.
#include "kit/exit_dissolve.h"
#include "kit_screen.h"
#include "platform/dos.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Meanwhile { Nothing, Removed, MadeAFile };

// The directory of one run, removed as the process ends (it ends inside ExitProgramTo).
fs::path& RunDirectory() {
    static fs::path dir;
    return dir;
}
bool backInStart = false; // the check made at the end: where the program stands

// Starts in START under a fresh directory, goes to OTHER, does what happens meanwhile to START, then
// EXIT; the process ends there.
[[noreturn]] void ExitAfter(Meanwhile meanwhile) {
    RunDirectory() = fs::temp_directory_path() / ("ktp-exit-" + std::to_string(getpid()));
    const fs::path& dir = RunDirectory();
    fs::create_directories(dir / "START");
    fs::create_directory(dir / "OTHER");
    fs::current_path(dir / "START");
    kit_test::StartScreen();
    const std::string start = GetCurrentDirectory();
    if (ChangeDirectory("..\\OTHER") != 0) std::exit(90);
    if (meanwhile != Meanwhile::Nothing) fs::remove(dir / "START");
    if (meanwhile == Meanwhile::MadeAFile) testing_support::WriteText(dir / "START", "a file now");
    backInStart = meanwhile == Meanwhile::Nothing;
    std::atexit([] {
        std::error_code ec;
        const bool there = fs::current_path(ec) == RunDirectory() / "START";
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(RunDirectory(), ec);
        if (backInStart && !there) std::_Exit(91);
    });
    ExitProgramTo(start);
}

TEST(ExitProgram, GoesBackToTheStartDirectoryAndEndsWithZero) {
    EXPECT_EXIT(ExitAfter(Meanwhile::Nothing), ::testing::ExitedWithCode(0), "");
}

TEST(ExitProgram, AStartDirectoryThatIsGoneIsARunTimeError) {
    EXPECT_EXIT(ExitAfter(Meanwhile::Removed), ::testing::ExitedWithCode(DosPathNotFound),
                "Runtime error 3\ncannot change back to the start directory");
    EXPECT_EXIT(ExitAfter(Meanwhile::MadeAFile), ::testing::ExitedWithCode(DosPathNotFound),
                "Runtime error 3\ncannot change back to the start directory");
}

} // namespace
