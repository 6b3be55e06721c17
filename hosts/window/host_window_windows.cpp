// The window host's system side on Windows: the wide command line, the console of the program that
// started this one (a window program gets none of its own), message boxes where there is none, the
// known Pictures folder, and wide file calls.
#include "private/host_window_system.h"

#include "names/wide_name.h"

#include <windows.h>
// After windows.h, which they need first.
#include <io.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cerrno>
#include <cstdio>

namespace {

// The standard error stream goes here when the program has no console to show it on.
std::FILE* kept = nullptr;
std::string keptTitle;

bool HasStream(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result = text != nullptr ? Utf8Name(text) : "error " + std::to_string(error);
    LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == '.'))
        result.pop_back();
    return result;
}

// Points a standard stream at path. A window program's streams may have no file under them at all,
// and some C runtimes' freopen refuses such a stream: it then takes over a stream newly opened on
// path (the C runtime's FILE is a plain struct).
bool Reopen(std::FILE* stream, const wchar_t* path, const wchar_t* mode) {
    if (_wfreopen(path, mode, stream) != nullptr) return true;
    std::FILE* fresh = _wfopen(path, mode);
    if (fresh == nullptr) return false;
    *stream = *fresh;
    return true;
}

// A file of the user's temporary folder that goes when it is closed: tmpfile() would make it in the
// root of the current drive, where a user without administrator rights may make no file.
std::FILE* TemporaryFile() {
    std::wstring folder(MAX_PATH + 1, L'\0'), path(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
    if (length == 0 || length > folder.size()) return nullptr;
    if (GetTempFileNameW(folder.c_str(), L"ktp", 0, path.data()) == 0) return nullptr;
    std::FILE* file = _wfopen(path.c_str(), L"w+bD");
    if (file == nullptr) DeleteFileW(path.c_str());
    return file;
}

} // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8Name(wide[i]));
    LocalFree(wide);
    return arguments;
}

void FindTheUsersStreams(std::string_view title) {
    // Streams handed over (a pipe, a file, the console of a console program) are used as they are.
    const bool out = HasStream(STD_OUTPUT_HANDLE), err = HasStream(STD_ERROR_HANDLE);
    if (out && err) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out) Reopen(stdout, L"CONOUT$", L"w");
        if (!err) Reopen(stderr, L"CONOUT$", L"w");
        return;
    }
    if (err) return;
    // Started from Explorer or the Start menu: what would go to the console is shown in a box.
    kept = TemporaryFile();
    if (kept == nullptr) return;
    keptTitle = title;
    if (!out) Reopen(stdout, L"NUL", L"w");
    if (!Reopen(stderr, L"NUL", L"w") || _dup2(_fileno(kept), _fileno(stderr)) != 0) {
        std::fclose(kept);
        kept = nullptr;
        return;
    }
    std::atexit(ShowToUser);
}

void ShowToUser() {
    if (kept == nullptr) return;
    std::fflush(stderr);
    const long size = std::ftell(kept);
    if (size <= 0) return;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::rewind(kept);
    text.resize(std::fread(text.data(), 1, text.size(), kept));
    std::rewind(kept);
    _chsize(_fileno(kept), 0);
    if (text.empty()) return;
    MessageBoxW(nullptr, WideName(text).c_str(), WideName(keptTitle).c_str(), MB_OK | MB_ICONWARNING);
}

void NameWindowClass(std::string_view /*command*/) {}

bool DisplayReadable(int /*fd*/, int /*timeoutMs*/) {
    return false; // no display connection to sleep on: the host waits on SDL's events
}

std::optional<std::string> PicturesFolder() {
    wchar_t* path = nullptr;
    std::optional<std::string> folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        folder = Utf8Name(path);
    CoTaskMemFree(path);
    return folder;
}

std::string ChildOf(const std::string& directory, const std::string& name) {
    return directory + "\\" + name;
}

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

int CreateEmpty(const std::string& path) {
    const HANDLE file = CreateFileW(WideName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS ? EEXIST : EACCES;
    CloseHandle(file);
    return 0;
}

bool ReplaceWith(const std::string& from, const std::string& target) {
    return MoveFileExW(WideName(from).c_str(), WideName(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::wstring wide = WideName(path);
    const HANDLE file =
        CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool written =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) != 0 &&
        done == bytes.size();
    const bool closed = CloseHandle(file) != 0;
    if (!written || !closed) DeleteFileW(wide.c_str());
    return written && closed;
}

void RemoveFile(const std::string& path) {
    DeleteFileW(WideName(path).c_str());
}

const char* NullDevice() {
    return "NUL";
}

std::optional<bool> IsDirectory(const std::string& place, std::string& reason) {
    const DWORD attributes = GetFileAttributesW(WideName(place).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        reason = ErrorText(GetLastError());
        return std::nullopt;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

PlaceParts SplitPlace(const std::string& place) {
    const std::size_t slash = place.find_last_of("\\/");
    const bool drive = place.size() >= 2 && place[1] == ':';
    if (slash == std::string::npos)
        return drive ? PlaceParts{place.substr(0, 2), place.substr(2)} : PlaceParts{std::nullopt, place};
    // "C:\NAME" is in the drive's root, not in its current directory.
    const bool atRoot = slash == 0 || (drive && slash == 2);
    return {place.substr(0, atRoot ? slash + 1 : slash), place.substr(slash + 1)};
}

std::string EnterDirectory(const std::string& directory) {
    return SetCurrentDirectoryW(WideName(directory).c_str()) ? std::string() : ErrorText(GetLastError());
}
