// Writing files whole or not at all on Windows: a temporary beside the target, by its wide name, put in
// the target's place by MoveFileExW in one step. A target another program holds open cannot be
// replaced; that is said, and the earlier file stays as it was.
#include "safe_write.h"

#include "names/dos_name.h"
#include "names/wide_name.h"
#include "system.h"
#include "temporaries.h"

#include <windows.h>

#include <algorithm>

namespace {

std::string Reason(const std::string& what) {
    return what + ": " + LastErrorText();
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!WriteFile(file, bytes.data() + done, ask, &n, nullptr)) return false;
        if (n == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        done += n;
    }
    return true;
}

void Fail(PendingWrite& w, std::string reason) {
    if (!w.temp.empty()) DeleteFileW(WideName(w.temp).c_str());
    w.temp.clear();
    w.error = std::move(reason);
}

// The reason a replace failed, in the words a user acts on.
std::string ReplaceFailure(const std::string& target) {
    const DWORD error = GetLastError();
    const DWORD attributes = GetFileAttributesW(WideName(target).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "cannot replace the file: Is a directory"; // as POSIX says it
    SetLastError(error);                                  // for the words of the reason below
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED)
        return "cannot replace the file: it is open in another program, or read-only (" + LastErrorText() +
               ")";
    return Reason("cannot replace the file");
}

} // namespace

bool IsFile(const std::string& path, FileIdentity id) {
    const HANDLE file = CreateFileW(WideName(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known && info.dwVolumeSerialNumber == id.device &&
           ((static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow) == id.inode;
}

WriteResult WriteWhole(const std::string& target, std::span<const std::uint8_t> bytes, FileIdentity keep,
                       bool durable) {
    SweepDirectoryOf(target);
    if (IsFile(target, keep)) return {{}, true};
    PendingWrite w = BeginWrite(target, bytes, durable);
    if (w.error.empty()) CommitWrites(std::span(&w, 1), false);
    return {w.error, false};
}

PendingWrite BeginWrite(const std::string& target, std::span<const std::uint8_t> bytes, bool syncNow) {
    SweepDirectoryOf(target);
    PendingWrite w;
    w.target = target;
    // Windows holds no file under a device's name: a write there would go to the device.
    if (IsDeviceName(NameInPath(target))) {
        w.error = "a name Windows keeps for a device (--dos-names gives another)";
        return w;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        w.temp = TemporaryName(target);
        file = CreateFileW(WideName(w.temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        w.error = Reason("cannot create a file in " + DirectoryOf(target));
        w.temp.clear();
        return w;
    }
    if (!WriteAll(file, bytes) || (syncNow && !FlushFileBuffers(file))) {
        const std::string reason = Reason("cannot write");
        CloseHandle(file);
        Fail(w, reason);
        return w;
    }
    if (!CloseHandle(file)) Fail(w, Reason("cannot write"));
    return w;
}

void CommitWrites(std::span<PendingWrite> writes, bool flushFirst) {
    for (auto& w : writes) {
        if (!w.error.empty()) continue;
        if (flushFirst) {
            // Windows flushes a file, not a file system: each on the disk before it takes its name.
            const HANDLE file = CreateFileW(WideName(w.temp).c_str(), GENERIC_WRITE, 0, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            const bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
            const std::string reason = flushed ? std::string() : Reason("cannot write");
            if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
            if (!flushed) {
                Fail(w, reason);
                continue;
            }
        }
        if (!MoveFileExW(WideName(w.temp).c_str(), WideName(w.target).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            Fail(w, ReplaceFailure(w.target));
            continue;
        }
        w.temp.clear();
    }
}

void AbandonWrites(std::span<PendingWrite> writes) {
    for (auto& w : writes)
        if (!w.temp.empty()) Fail(w, "abandoned");
}
