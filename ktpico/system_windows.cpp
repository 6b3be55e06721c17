// ktpico's system side on Windows: the wide command line, the console in UTF-8, the standard streams
// as bytes, and paths with either separator and a drive.
#include "system.h"

#include "names/wide_name.h"

#include <windows.h>
// After windows.h, which they need first.
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>

const char DirectorySeparator = '\\';

std::vector<std::string> CommandArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return {argv + 1, argv + argc};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8Name(wide[i]));
    LocalFree(wide);
    return arguments;
}

void PrepareProcess() {
    // Pictures go through standard input and output unchanged, and names are shown as they are.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

std::string LastErrorText() {
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                       FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = text != nullptr ? Utf8Name(text) : "error " + std::to_string(error);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

PathKind KindOfPath(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Directory : PathKind::Other;
}

bool ErrorsOnTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

std::size_t LastSeparator(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos) return slash;
    return path.size() >= 2 && path[1] == ':' ? 1 : std::string_view::npos;
}

std::string NormalPath(const std::string& path) {
    const std::u8string text(path.begin(), path.end());
    const std::u8string normal = std::filesystem::path(text).lexically_normal().u8string();
    return {normal.begin(), normal.end()};
}
