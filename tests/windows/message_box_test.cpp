// Started with no console and no streams, as from Explorer or the Start menu, a window program shows
// what the user must read (here a usage error) in a message box, waits there until it is closed, and
// then ends with the error's exit code.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Found {
    DWORD pid = 0;
    HWND box = nullptr;
};

// The dialog box (#32770) of that process, if it shows one.
HWND BoxOf(DWORD pid) {
    Found found{pid, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* f = reinterpret_cast<Found*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            std::wstring kind(64, L'\0');
            kind.resize(static_cast<std::size_t>(GetClassNameW(window, kind.data(), 64)));
            if (owner != f->pid || kind != L"#32770") return TRUE;
            f->box = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.box;
}

// The texts of the box's controls, one a line.
std::wstring TextsOf(HWND box) {
    std::wstring texts;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            std::wstring text(512, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowTextW(child, text.data(), 512)));
            *reinterpret_cast<std::wstring*>(data) += text + L"\n";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&texts));
    return texts;
}

TEST(WindowProgramWithoutConsole, AUsageErrorIsShownInAMessageBoxUntilItIsClosed) {
    const std::wstring program = std::filesystem::path(TEGELZET_PATH).wstring();
    std::wstring line = L"\"" + program + L"\" --bogus";
    // No console, no streams handed over, and no console of this process to attach to: as Explorer
    // starts it.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    FreeConsole();
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                               nullptr, nullptr, &startup, &info));
    HWND box = nullptr;
    bool gone = false;
    for (int i = 0; i < 300 && box == nullptr && !gone; ++i) {
        box = BoxOf(info.dwProcessId);
        gone = box == nullptr && WaitForSingleObject(info.hProcess, 100) == WAIT_OBJECT_0;
    }
    DWORD early = 0;
    GetExitCodeProcess(info.hProcess, &early);
    if (box == nullptr) TerminateProcess(info.hProcess, 1);
    ASSERT_NE(box, nullptr) << (gone
                                    ? "the program ended with " + std::to_string(early) + " and showed no box"
                                    : std::string("no message box within 30 s"));
    std::wstring title(64, L'\0');
    title.resize(static_cast<std::size_t>(GetWindowTextW(box, title.data(), 64)));
    EXPECT_EQ(title, L"TEGELZET");
    EXPECT_NE(TextsOf(box).find(L"tegelzet: unknown option --bogus (see --help)"), std::wstring::npos)
        << std::filesystem::path(TextsOf(box)).string();
    // Still waiting for the user: not ended while the box is shown.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 500), static_cast<DWORD>(WAIT_TIMEOUT));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    const bool ended = WaitForSingleObject(info.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(info.hProcess, 1);
    ASSERT_TRUE(ended) << "closing the box did not end the program";
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 2u);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
}

} // namespace
