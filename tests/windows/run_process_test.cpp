// RunProcess on Windows keeps its deadline as on POSIX: a child past it is ended, with all it started,
// and the call throws with what the child had written; what a child leaves running when it ends goes
// with it. The children are this test program itself, in a role named on its command line.
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::RunProcess;

constexpr const wchar_t* RoleOption = L"--ktp-child-role=";

std::wstring ThisProgram() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

std::string Utf8(const std::wstring& text) {
    const std::u8string u8 = std::filesystem::path(text).u8string();
    return {u8.begin(), u8.end()};
}

// A process of this program in ROLE, its standard output and error this one's.
DWORD StartRole(const std::wstring& role) {
    const std::wstring program = ThisProgram();
    std::wstring line = L"\"" + program + L"\" " + RoleOption + role;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &info))
        return 0;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return info.dwProcessId;
}

// The roles, played before any test runs when the command line names one:
//   sleeper  writes "waiting PID" and sleeps for a minute;
//   starter  starts a sleeper-like holder that keeps the output streams open, writes "holder PID"
//            and ends at once.
int PlayRoleIfAsked() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count < 2) return 0;
    const std::wstring arg = args[1];
    LocalFree(args);
    if (!arg.starts_with(RoleOption)) return 0;
    const std::wstring role = arg.substr(std::wstring(RoleOption).size());
    if (role == L"sleeper") {
        std::printf("waiting %lu\n", GetCurrentProcessId());
        std::fflush(stdout);
        Sleep(60000);
    } else if (role == L"holder") {
        Sleep(60000);
    } else if (role == L"starter") {
        std::printf("holder %lu\n", StartRole(L"holder"));
        std::fflush(stdout);
    }
    ExitProcess(0);
}
[[maybe_unused]] const int roleOfThisProcess = PlayRoleIfAsked();

// Whether the process of that id still runs; a process that ends is gone within a few seconds.
bool StillRuns(DWORD pid) {
    for (int i = 0; i < 200; ++i) {
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
        if (process == nullptr) return false;
        const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
        CloseHandle(process);
        if (ended) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

DWORD PidAfter(const std::string& text, const std::string& word) {
    if (!text.starts_with(word + " ")) return 0;
    return static_cast<DWORD>(std::stoul(text.substr(word.size() + 1)));
}

TEST(RunProcessWindows, AChildPastItsDeadlineIsEndedAndTheCallSaysWhatItHadWritten) {
    const std::string program = Utf8(ThisProgram());
    try {
        RunProcess({program, "--ktp-child-role=sleeper"}, {}, 1s);
        FAIL() << "the wait went on past its deadline";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("waited 1 s for `" + program + " --ktp-child-role=sleeper`"), std::string::npos)
            << what;
        const std::string written = "standard output so far: \"";
        const std::size_t out = what.find(written);
        ASSERT_NE(out, std::string::npos) << what;
        const DWORD pid = PidAfter(what.substr(out + written.size()), "waiting");
        ASSERT_NE(pid, 0u) << what;
        EXPECT_FALSE(StillRuns(pid)) << "the child still runs";
    }
}

TEST(RunProcessWindows, WhatAChildLeavesRunningEndsWithIt) {
    // The holder keeps the output streams open for a minute: the call returns long before only if it
    // is ended when the child that started it ends.
    const auto r = RunProcess({Utf8(ThisProgram()), "--ktp-child-role=starter"}, {}, 20s);
    EXPECT_EQ(r.exitCode, 0);
    const DWORD pid = PidAfter(r.out, "holder");
    ASSERT_NE(pid, 0u) << r.out;
    EXPECT_FALSE(StillRuns(pid)) << "the holder still runs";
}

} // namespace
