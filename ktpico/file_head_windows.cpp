// Reading the files named on the command line, on Windows: by their wide names, a pipe read as a
// stream, a device's name (CON, NUL, ...) refused before anything is opened.
#include "picture_files.h"

#include "names/dos_name.h"
#include "names/wide_name.h"
#include "system.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string Unreadable() {
    return "unreadable: " + LastErrorText();
}

// Reads handle to its end or to limit bytes; expected as in the POSIX reader.
std::string ReadAll(HANDLE handle, std::size_t limit, std::size_t expected,
                    std::vector<std::uint8_t>& bytes) {
    bytes.resize(std::min(limit, expected > 0 ? expected : std::size_t{4096}));
    std::size_t got = 0;
    while (got < limit) {
        if (got == bytes.size()) {
            if (got == expected) break;
            bytes.resize(std::min(limit, bytes.size() * 2));
        }
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 30));
        if (!ReadFile(handle, bytes.data() + got, ask, &n, nullptr)) {
            const DWORD error = GetLastError();
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break; // the writer closed its end
            return Unreadable();
        }
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return {};
}

void ReadStream(HANDLE handle, std::size_t limit, FileHead& head) {
    head.error = ReadAll(handle, limit + 1, 0, head.bytes);
    head.fileSize = head.bytes.size();
    head.lengthUnknown = head.bytes.size() > limit;
    if (head.lengthUnknown) head.bytes.resize(limit);
}

} // namespace

FileHead ReadFileHead(const std::string& path, std::size_t limit) {
    FileHead head;
    if (path == "-") {
        ReadStream(GetStdHandle(STD_INPUT_HANDLE), limit, head);
        return head;
    }
    const std::size_t slash = LastSeparator(path);
    if (IsDeviceName(slash == std::string::npos ? path : path.substr(slash + 1))) {
        head.error = "not a regular file (a device's name)";
        return head;
    }
    const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        head.error = "not a regular file (a directory)";
        return head;
    }
    const HANDLE file = CreateFileW(
        WideName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        head.error =
            error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "not found" : Unreadable();
        return head;
    }
    const DWORD type = GetFileType(file);
    if (type == FILE_TYPE_PIPE) {
        ReadStream(file, limit, head);
        CloseHandle(file);
        return head;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) {
        head.error = "not a regular file";
        CloseHandle(file);
        return head;
    }
    head.fileSize = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    head.identity = {info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    head.error = ReadAll(file, limit, static_cast<std::size_t>(std::min<std::uint64_t>(head.fileSize, limit)),
                         head.bytes);
    CloseHandle(file);
    if (head.fileSize < head.bytes.size()) head.fileSize = head.bytes.size();
    return head;
}
