// The temporaries' system side on Windows: the process is asked for by its id (a process that has
// ended but is still held by a handle has an exit code, so it counts as gone), and names are wide.
#include "private/writer_process.h"

#include "names/wide_name.h"

#include <windows.h>

std::string JoinedPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    const bool driveAlone = path.size() == 2 && path[1] == ':';
    if (path.empty() || (path.back() != '/' && path.back() != '\\' && !driveAlone)) path += '\\';
    return path + std::string(name);
}

pid_t ThisProcess() {
    return static_cast<pid_t>(GetCurrentProcessId());
}

bool WriterGone(pid_t writer) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(writer));
    if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    const bool ended = GetExitCodeProcess(process, &code) != 0 && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

std::vector<std::string> EntriesOf(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(WideName(JoinedPath(directory, "*")).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return names;
    do names.push_back(Utf8Name(found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void RemoveIfPlainFile(const std::string& path) {
    const std::wstring wide = WideName(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0)
        return;
    DeleteFileW(wide.c_str());
}
