// ktpico killed in the middle of a batch on Windows (TerminateProcess, as taskkill /F does): every
// earlier output stays whole, no output is ever a part of one, and what the killed writer left is
// swept by the next run into that folder.
#include "ktpico/ktpico_run.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs first.
#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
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

constexpr int Files = 600;
constexpr UINT KilledCode = 137;

std::string Name(int i) {
    return "P" + std::to_string(i);
}

// Each name in dir with its size and time of last write, read from the listing alone: nothing in
// dir is opened, so no replace is refused for a file this test holds open.
std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> Listing(const fs::path& dir) {
    std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((dir / "*").wstring().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        names[name] = {(ULONGLONG{found.nFileSizeHigh} << 32) | found.nFileSizeLow,
                       (ULONGLONG{found.ftLastWriteTime.dwHighDateTime} << 32) |
                           found.ftLastWriteTime.dwLowDateTime};
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// How many names are new in now, or of another size or time than before.
std::size_t Changed(const std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>>& before,
                    const std::map<std::wstring, std::pair<ULONGLONG, ULONGLONG>>& now) {
    std::size_t changed = 0;
    for (const auto& [name, state] : now) {
        const auto was = before.find(name);
        changed += was == before.end() || was->second != state;
    }
    return changed;
}

// Stops every thread of the process, those it starts meanwhile too: its files then are what a kill at
// this moment would leave.
std::vector<HANDLE> Stop(DWORD process) {
    std::vector<HANDLE> stopped;
    std::set<DWORD> seen;
    for (bool more = true; more;) {
        more = false;
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        if (snapshot == INVALID_HANDLE_VALUE) break;
        THREADENTRY32 thread{};
        thread.dwSize = sizeof(thread);
        for (BOOL found = Thread32First(snapshot, &thread); found; found = Thread32Next(snapshot, &thread)) {
            if (thread.th32OwnerProcessID != process || !seen.insert(thread.th32ThreadID).second) continue;
            const HANDLE handle = OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread.th32ThreadID);
            if (handle == nullptr) continue;
            if (SuspendThread(handle) == static_cast<DWORD>(-1)) {
                CloseHandle(handle);
                continue;
            }
            stopped.push_back(handle);
            more = true;
        }
        CloseHandle(snapshot);
    }
    return stopped;
}

void Resume(const std::vector<HANDLE>& stopped) {
    for (const HANDLE handle : stopped) {
        ResumeThread(handle);
        CloseHandle(handle);
    }
}

// Starts ktpico with the arguments in cwd, its output to NUL; the process handle, or nullptr.
HANDLE StartKtpico(const std::vector<std::string>& args, const fs::path& cwd) {
    std::wstring line = L"\"" + fs::path(KTPICO_PATH).wstring() + L"\"";
    for (const std::string& arg : args) line += L" \"" + fs::path(arg).wstring() + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION info{};
    const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, cwd.wstring().c_str(), &startup, &info);
    CloseHandle(nul);
    if (!started) return nullptr;
    CloseHandle(info.hThread);
    return info.hProcess;
}

TEST(KtpicoWindowsKill, AKilledBatchLeavesEveryEarlierFileWholeAndTheNextRunSweepsItsLeftovers) {
    TempDir dir;
    fs::create_directory(dir / "in");
    fs::create_directory(dir / "out");
    std::vector<std::string> args{"to-ico", "-j", "16", "-o", "out"};
    std::vector<std::vector<std::uint8_t>> earlier(Files), later(Files);
    for (int i = 0; i < Files; ++i) {
        const auto grid = RandomGrid(static_cast<unsigned>(i) + 1);
        WriteBytes(dir / "in" / (Name(i) + ".ktp"), PackImageFile(grid));
        later[i] = IconBytes(grid);
        earlier[i] = IconBytes(RandomGrid(static_cast<unsigned>(i) + 5000));
        args.push_back("in\\" + Name(i) + ".ktp");
    }
    int kills = 0;
    long moments = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int i = 0; i < Files; ++i) WriteBytes(dir / "out" / (Name(i) + ".ico"), earlier[i]);
        const auto before = Listing(dir / "out");
        const HANDLE ktpico = StartKtpico(args, dir.path);
        ASSERT_NE(ktpico, nullptr) << GetLastError();
        // While it writes, it is stopped again and again: at each moment every output is there at its
        // whole size, as a kill then would leave it. Killed once a part of the batch is written.
        const std::size_t changes = 1 + static_cast<std::size_t>(round) * Files / 3;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        bool whole = true;
        for (std::size_t changed = 0; changed < changes && whole &&
                                      WaitForSingleObject(ktpico, 0) == WAIT_TIMEOUT &&
                                      std::chrono::steady_clock::now() < deadline;) {
            const auto stopped = Stop(GetProcessId(ktpico));
            const auto now = Listing(dir / "out");
            Resume(stopped);
            ++moments;
            changed = Changed(before, now);
            for (int i = 0; i < Files && whole; ++i) {
                const auto output = now.find(fs::path(Name(i) + ".ico").wstring());
                whole = output != now.end() && output->second.first == later[i].size();
                EXPECT_TRUE(whole) << Name(i) << ".ico, at moment " << moments << ": "
                                   << (output == now.end() ? "gone"
                                                           : std::to_string(output->second.first) + " bytes");
            }
        }
        TerminateProcess(ktpico, KilledCode);
        WaitForSingleObject(ktpico, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(ktpico, &code);
        CloseHandle(ktpico);
        if (code != KilledCode) continue; // it ended before the kill: no kill to look at
        ++kills;
        // Each output is whole, the earlier one or the new one; anything else is a killed writer's
        // temporary, hidden: ".NAME.ICO.ID-N.tmp".
        int replaced = 0;
        for (int i = 0; i < Files; ++i) {
            const fs::path output = dir / "out" / (Name(i) + ".ico");
            ASSERT_TRUE(fs::exists(output)) << output;
            const auto bytes = ReadBytes(output);
            EXPECT_TRUE(bytes == earlier[i] || bytes == later[i])
                << output << ": " << bytes.size() << " bytes";
            replaced += bytes == later[i];
        }
        EXPECT_LT(replaced, Files); // killed in the middle
        int leftovers = 0;
        for (const auto& entry : fs::directory_iterator(dir / "out")) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".ico") && name.front() == 'P') continue;
            EXPECT_TRUE(name.starts_with(".P") && name.ends_with(".tmp")) << name;
            ++leftovers;
        }
        // The next run into the folder sweeps them, and writes its own file whole.
        const auto r = Ktpico({"to-ico", "-o", "out", "in\\" + Name(0) + ".ktp"}, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadBytes(dir / "out" / (Name(0) + ".ico")), later[0]);
        EXPECT_EQ(testing_support::Listing(dir / "out").size(), static_cast<std::size_t>(Files))
            << leftovers << " left by the killed run";
    }
    EXPECT_GE(kills, 2) << "the batch ended before the kill";
    RecordProperty("moments", static_cast<int>(moments));
}

} // namespace
