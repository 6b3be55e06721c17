// The tests' system side on Windows: CreateProcessW with pipes, each child in a job object of its own;
// no FIFOs, no permission bits, no
// resource limits and no small disks of a test's own, so the tests that need them skip.
#include "test_support.h"
#include "test_system.h"

#include <windows.h>
// After windows.h, which it needs first.
#include <psapi.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

std::wstring Wide(const std::string& utf8) {
    const fs::path path(std::u8string(utf8.begin(), utf8.end()));
    return path.wstring();
}

// One argument as CommandLineToArgvW reads it back: quoted, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    std::size_t slashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++slashes;
            continue;
        }
        out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
        slashes = 0;
        out += c;
    }
    out.append(slashes * 2, L'\\');
    return out + L"\"";
}

// Takes what the pipe holds now into text, without waiting for more; false once it is empty and no
// one holds its other end.
bool TakeAvailable(HANDLE pipe, std::string& text) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    std::array<char, 65536> chunk{};
    while (available > 0) {
        DWORD n = 0;
        if (!ReadFile(pipe, chunk.data(), std::min<DWORD>(available, chunk.size()), &n, nullptr))
            return false;
        text.append(chunk.data(), n);
        available -= n;
    }
    return true;
}

struct Started {
    PROCESS_INFORMATION info{};
    HANDLE out = nullptr, err = nullptr;
    // The child and all it starts: ending the job ends them all, as a process group's kill on POSIX;
    // closing it (this process ended too) ends them as well.
    HANDLE job = nullptr;
};

HANDLE NewJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) throw std::runtime_error("cannot make a job object");
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    return job;
}

Started Start(const std::vector<std::string>& argv, const fs::path& cwd, bool capture) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Started started;
    HANDLE outWrite = nullptr, errWrite = nullptr;
    if (capture && (!CreatePipe(&started.out, &outWrite, &inherit, 0) ||
                    !CreatePipe(&started.err, &errWrite, &inherit, 0)))
        throw std::runtime_error("pipe failed");
    if (capture) {
        SetHandleInformation(started.out, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(started.err, HANDLE_FLAG_INHERIT, 0);
    }
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);
    const std::wstring program = fs::absolute(Wide(argv.at(0))).wstring();
    std::wstring line = Quoted(program);
    for (std::size_t i = 1; i < argv.size(); ++i) line += L" " + Quoted(Wide(argv[i]));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = capture ? outWrite : GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = capture ? errWrite : GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring directory = cwd.empty() ? std::wstring() : fs::absolute(cwd).wstring();
    // Under a loaded Wine a start now and then fails for a moment: a few more tries before giving up.
    bool ok = false;
    for (int attempt = 0; attempt < 5 && !ok; ++attempt) {
        if (attempt > 0) Sleep(200);
        ok = CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                            directory.empty() ? nullptr : directory.c_str(), &startup, &started.info) != 0;
    }
    CloseHandle(input);
    if (capture) {
        CloseHandle(outWrite);
        CloseHandle(errWrite);
    }
    if (!ok) {
        if (capture) {
            CloseHandle(started.out);
            CloseHandle(started.err);
        }
        throw std::runtime_error("cannot start " + argv.at(0));
    }
    // Wine starts a Linux program without a process to wait on, so its exit status and the moment
    // it ends are unknown: a test that needs one is left out on Windows rather than racing it.
    if (!started.info.hProcess) {
        if (capture) {
            CloseHandle(started.out);
            CloseHandle(started.err);
        }
        throw std::runtime_error(argv.at(0) + " runs as a Linux program, which cannot be waited for here: "
                                              "tests/windows_excluded.txt leaves such a test out");
    }
    // In its job before it runs a single instruction, so that nothing it starts escapes the job.
    started.job = NewJob();
    if (!AssignProcessToJobObject(started.job, started.info.hProcess)) {
        TerminateProcess(started.info.hProcess, 1);
        throw std::runtime_error("cannot put " + argv.at(0) + " into a job object");
    }
    ResumeThread(started.info.hThread);
    return started;
}

// The child's exit code once it has ended; what it left running ends with its job.
int WaitFor(const Started& started) {
    WaitForSingleObject(started.info.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(started.info.hProcess, &code);
    CloseHandle(started.info.hProcess);
    CloseHandle(started.info.hThread);
    TerminateJobObject(started.job, 128 + 9);
    CloseHandle(started.job);
    return static_cast<int>(code);
}

} // namespace

SmallDisk::SmallDisk(const fs::path& where) : path(where) {
    fs::create_directories(path);
}

SmallDisk::~SmallDisk() = default;

ProcessResult RunProcess(const std::vector<std::string>& argv, const fs::path& cwd,
                         std::chrono::seconds deadline) {
    // A Linux program (/bin/sh, Python, ImageMagick) would be handed Windows' paths: the test is one
    // for Linux, and the line below has ctest count it as skipped (tests/CMakeLists.txt).
    if (argv.at(0).starts_with("/bin/") || argv.at(0).starts_with("/usr/")) {
        std::printf("ktp-test needs Linux: this test runs %s\n", argv[0].c_str());
        std::fflush(stdout);
        return {127, {}, {}};
    }
    const Started started = Start(argv, cwd, true);
    ProcessResult result;
    const std::array<HANDLE, 2> pipes{started.out, started.err};
    const std::array<std::string*, 2> texts{&result.out, &result.err};
    std::array<bool, 2> open{true, true};
    const auto until = std::chrono::steady_clock::now() + deadline;
    bool overdue = false;
    bool strayEnded = false;
    while (open[0] || open[1]) {
        if (std::chrono::steady_clock::now() >= until) {
            overdue = true;
            break;
        }
        // Once the child has ended, what it left running goes too: it would keep the output streams
        // open, and it must not outlive the test.
        if (!strayEnded && WaitForSingleObject(started.info.hProcess, 0) == WAIT_OBJECT_0) {
            TerminateJobObject(started.job, 128 + 9);
            strayEnded = true;
        }
        const std::size_t before = result.out.size() + result.err.size();
        for (std::size_t i = 0; i < pipes.size(); ++i)
            if (open[i]) open[i] = TakeAvailable(pipes[i], *texts[i]);
        if (result.out.size() + result.err.size() == before) Sleep(5);
    }
    // The child itself too, overdue.
    TerminateJobObject(started.job, 128 + 9);
    for (HANDLE pipe : pipes) CloseHandle(pipe);
    result.exitCode = WaitFor(started);
    if (overdue) throw std::runtime_error(OverdueReport(argv, deadline, result.out, result.err));
    return result;
}

std::string DosFormOf(const fs::path& hostPath) {
    std::string text;
    for (const char c : hostPath.string()) text += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return text;
}

bool DeviceNamesReserved() {
    return true;
}

bool SpecialFilesExist() {
    return false;
}

bool ResourceLimitsExist() {
    return false;
}

bool MakeFifo(const fs::path& /*path*/) {
    return false;
}

void SetEnvironment(const char* name, const char* value) {
    _putenv_s(name, value);
}

bool PermissionsStopReads() {
    return false;
}

std::optional<unsigned> NewFileMode() {
    return std::nullopt;
}

unsigned ModeOf(const fs::path& /*path*/) {
    return 0;
}

bool LimitFileSize(std::uint64_t /*bytes*/) {
    return false;
}

void LiftFileSizeLimit() {}

bool LimitOpenFiles(unsigned /*count*/) {
    return false;
}

long PeakMemoryKilobytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

int RunAndStop(const std::vector<std::string>& argv, std::chrono::milliseconds after) {
    const Started started = Start(argv, {}, false);
    std::this_thread::sleep_for(after);
    TerminateProcess(started.info.hProcess, 128 + 15);
    return WaitFor(started);
}

void EndAfter(unsigned /*seconds*/, const char* /*awaited*/) {}

} // namespace testing_support
