// Reading the files named on the command line, on Windows: by their wide names, a pipe read as a
// stream, a device's name (CON, NUL, ...) refused before anything is opened.
#include "file_head.h"

#include "names/dos_name.h"
#include "names/wide_name.h"
#include "system.h"

#include <windows.h>

#include <algorithm>

namespace {

// Takes no error code, so it must be called before another system call can replace the thread's
// last error.
std::string Unreadable() {
    return "unreadable: " + LastErrorText();
}

// One read of handle, where a pipe whose writer closed its end is at its end.
ReadSome FromHandle(HANDLE handle) {
    return [handle](std::span<std::uint8_t> into) -> ReadPiece {
        DWORD n = 0;
        // ReadFile counts in 32 bits: the cap of 1,073,741,824 bytes keeps the cast from cutting a
        // larger size short, as 4 GiB would become 0.
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1u << 30));
        if (ReadFile(handle, into.data(), ask, &n, nullptr)) return {n, {}};
        const DWORD error = GetLastError();
        // No bytes and no error, just what a read at the end of a file gives.
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {};
        return {0, Unreadable()};
    };
}

} // namespace

FileHead ReadFileHead(const std::string& path, std::size_t limit) {
    FileHead head;
    if (path == "-") {
        ReadStream(FromHandle(GetStdHandle(STD_INPUT_HANDLE)), limit, head);
        return head;
    }
    if (IsDeviceName(NameInPath(path))) {
        head.error = "not a regular file (a device's name)";
        return head;
    }
    // CreateFileW without backup semantics fails on a directory with access denied, which would
    // read as "unreadable". When the attributes cannot be had, the open below finds the reason.
    const DWORD attributes = GetFileAttributesW(WideName(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        head.error = "not a regular file (a directory)";
        return head;
    }
    // Sharing all three ways lets the open succeed while another program has the file open for
    // writing, and does not stop others from renaming or deleting it meanwhile.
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
    // A pipe has no length to ask for, so it is read as a stream; its identity stays zero.
    if (type == FILE_TYPE_PIPE) {
        ReadStream(FromHandle(file), limit, head);
        CloseHandle(file);
        return head;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // The facts come from the open handle, so length and identity belong to the very file that is
    // read, even if the name changes hands.
    if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info)) {
        head.error = "not a regular file";
        CloseHandle(file);
        return head;
    }
    // The high half is widened before the shift, or its bits would be lost: high 1 and low 5 make
    // 4,294,967,301.
    head.fileSize = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    head.identity = {info.dwVolumeSerialNumber,
                     (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    ReadRegular(FromHandle(file), limit, head);
    CloseHandle(file);
    return head;
}
