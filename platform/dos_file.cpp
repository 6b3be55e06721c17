// The file services: open, create, read, write, size and close, over one table of open files that the
// DOS layer owns. A program holds only a handle. A file being written lives under a hidden temporary
// name until its close renames it over the target; every exit abandons the writes still open.
#include "platform/dos.h"
#include "private/dos_internal.h"

#include "names/dos_name.h"
#include "names/temporary_name.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint8_t EndOfText = 26; // what a character read gives at and past the end
constexpr std::size_t TextReadChunk = 512;
// DOS hands out 0 to 4 to its standard devices; a program's first file gets 5.
constexpr std::uint16_t FirstHandle = 5;

struct OpenFile {
    bool inUse = false;
    bool abandoned = false; // a write dropped by an exit: its handle is refused until closed
    int fd = -1;
    bool writing = false;
    std::string hostPath;                  // the resolved path on the host
    std::string tempPath;                  // while writing
    std::vector<std::uint8_t> pendingRead; // text-read lookahead
    std::size_t pendingNext = 0;           // the next unread byte of pendingRead
};

struct FileTable {
    std::vector<OpenFile> files;
    unsigned tempSerial = 0;
};

FileTable& Table() {
    static FileTable table;
    return table;
}

OpenFile* Find(const DosFile& file) {
    std::vector<OpenFile>& files = Table().files;
    if (file.handle < FirstHandle) return nullptr;
    const std::size_t index = file.handle - FirstHandle;
    return index < files.size() && files[index].inUse ? &files[index] : nullptr;
}

// Closes and removes the temporary of a write that will not be completed.
void DropWrite(OpenFile& entry) {
    close(entry.fd);
    HostRemove(entry.tempPath);
    entry.fd = -1;
}

// A free slot of the table for an opened descriptor; the handle goes to the program. A handle is one
// word: past the last one the file is refused as DOS refuses one file too many.
int Register(DosFile& file, OpenFile entry) {
    std::vector<OpenFile>& files = Table().files;
    auto slot = std::find_if(files.begin(), files.end(), [](const OpenFile& f) { return !f.inUse; });
    if (slot == files.end() && files.size() >= std::size_t{UINT16_MAX} - FirstHandle) {
        if (entry.writing)
            DropWrite(entry);
        else
            close(entry.fd);
        return Refuse(DosTooManyOpenFiles, "no free file handle");
    }
    if (slot == files.end()) slot = files.insert(files.end(), OpenFile{});
    entry.inUse = true;
    *slot = std::move(entry);
    file.handle = static_cast<std::uint16_t>(FirstHandle + (slot - files.begin()));
    return 0;
}

void Release(DosFile& file, OpenFile& entry) {
    entry = OpenFile{};
    file.handle = 0;
}

// An open file ready for the asked direction, or the error that refuses it.
int Usable(const DosFile& file, bool forWriting, OpenFile*& entry) {
    entry = Find(file);
    if (entry == nullptr) return Refuse(DosFileNotOpen, "file not open");
    if (entry->abandoned) return Refuse(DiskWriteError, "file was abandoned");
    if (entry->writing != forWriting)
        return Refuse(DosAccessDenied, forWriting ? "file open for reading" : "file open for writing");
    return 0;
}

} // namespace

int DosOpenRead(std::string_view path, DosFile& file) {
    ClearFailure();
    file = DosFile{};
    std::string hostDir, name;
    if (const int error = ResolveFile(path, hostDir, name); error != 0) return error;
    std::optional<std::string> found;
    if (const int error = FindEntry(hostDir, name, EntryKind::RegularFile, found); error != 0) return error;
    if (!found) return Refuse(DosFileNotFound, "no such file");
    const std::string hostPath = ChildPath(hostDir, *found);
    const HostOpened opened = HostOpenRead(hostPath);
    if (opened.notRegular) return Refuse(DosFileNotFound, "not a regular file");
    if (opened.fd < 0) return Fail(DosFileNotFound, opened.error);
    OpenFile entry;
    entry.fd = opened.fd;
    entry.hostPath = hostPath;
    return Register(file, std::move(entry));
}

int DosCreate(std::string_view path, DosFile& file) {
    ClearFailure();
    file = DosFile{};
    std::string hostDir, name;
    if (const int error = ResolveFile(path, hostDir, name); error != 0) return error;
    if (name == "." || name == "..") return Refuse(DosAccessDenied, "not a file name");
    // Only names the directory search can report again: a file the programs write must show up in
    // their own lists (no wildcards, no second dot, no blanks, at most 8 + 3 characters).
    if (!IsDosName(name)) return Refuse(DosPathNotFound, "not a name DOS can hold");
    if (!HostHoldsName(name)) return Refuse(DosAccessDenied, "a name the system keeps for a device");
    // An existing file of that name in another case is replaced under its own name.
    std::string target = ChildPath(hostDir, name);
    std::optional<unsigned> mode;
    std::optional<std::string> found;
    if (const int error = FindEntry(hostDir, name, EntryKind::RegularFile, found); error != 0) return error;
    if (found) {
        target = ChildPath(hostDir, *found);
        mode = HostFileMode(target);
        if (!mode) return Refuse(DosAccessDenied, "the name belongs to something that is not a file");
    }
    // What writers killed here before left behind goes now, before this write adds its own.
    RemoveLeftoverTemporaries(hostDir);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temp = TemporaryNameFor(hostDir, found ? *found : name, Table().tempSerial++);
        int fd = -1;
        const int error = HostCreateNew(temp, mode, fd);
        if (error == EEXIST) continue;
        if (error != 0) return Fail(DosAccessDenied, error);
        OpenFile entry;
        entry.fd = fd;
        entry.writing = true;
        entry.hostPath = target;
        entry.tempPath = temp;
        return Register(file, std::move(entry));
    }
    return Refuse(DosAccessDenied, "no free temporary name");
}

int DosFileSize(DosFile& file, std::uint32_t& size) {
    ClearFailure();
    OpenFile* entry = Find(file);
    if (entry == nullptr || entry->abandoned) return Refuse(DosFileNotOpen, "file not open");
    std::uint64_t length = 0;
    if (const int error = HostFileSize(entry->fd, length); error != 0) return Fail(DiskReadError, error);
    size = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, UINT32_MAX));
    return 0;
}

int DosBlockRead(DosFile& file, std::span<std::uint8_t> into, std::size_t& got) {
    ClearFailure();
    got = 0;
    OpenFile* f = nullptr;
    if (const int error = Usable(file, false, f); error != 0) return error;
    while (got < into.size() && f->pendingNext < f->pendingRead.size())
        into[got++] = f->pendingRead[f->pendingNext++];
    while (got < into.size()) {
        const ssize_t n = read(f->fd, into.data() + got, into.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(DiskReadError);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int DosReadChar(DosFile& file, std::uint8_t& value) {
    ClearFailure();
    OpenFile* f = nullptr;
    if (const int error = Usable(file, false, f); error != 0) return error;
    if (f->pendingNext >= f->pendingRead.size()) {
        f->pendingRead.resize(TextReadChunk);
        f->pendingNext = 0;
        ssize_t n = -1;
        do {
            n = read(f->fd, f->pendingRead.data(), f->pendingRead.size());
        } while (n < 0 && errno == EINTR);
        f->pendingRead.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n < 0) return Fail(DiskReadError);
    }
    value = f->pendingNext < f->pendingRead.size() ? f->pendingRead[f->pendingNext++] : EndOfText;
    return 0;
}

int DosBlockWrite(DosFile& file, std::span<const std::uint8_t> bytes) {
    ClearFailure();
    OpenFile* f = nullptr;
    if (const int error = Usable(file, true, f); error != 0) return error;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(f->fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(DiskWriteError, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int DosClose(DosFile& file) {
    ClearFailure();
    OpenFile* f = Find(file);
    if (f == nullptr) return Refuse(DosFileNotOpen, "file not open");
    OpenFile entry = std::move(*f);
    Release(file, *f);
    // Abandoned meanwhile (every exit does that): nothing is left to complete.
    if (entry.abandoned) return Refuse(DiskWriteError, "file was abandoned");
    if (!entry.writing) {
        close(entry.fd);
        return 0;
    }
    int error = 0;
    if (const int flushError = HostFlush(entry.fd); flushError != 0) error = Fail(DiskWriteError, flushError);
    if (close(entry.fd) != 0 && error == 0) error = Fail(DiskWriteError);
    if (error == 0)
        if (const int replaceError = HostReplace(entry.tempPath, entry.hostPath); replaceError != 0)
            error = Fail(DiskWriteError, replaceError);
    if (error != 0) {
        HostRemove(entry.tempPath);
        return error;
    }
    // The rename lasts only once the directory itself is on disk; a failure here loses nothing written.
    HostSyncDirectoryOf(entry.hostPath);
    return 0;
}

void DosAbandon(DosFile& file) {
    OpenFile* f = Find(file);
    if (f == nullptr) return;
    if (!f->abandoned && f->writing)
        DropWrite(*f);
    else if (!f->abandoned)
        close(f->fd);
    Release(file, *f);
}

void DosShutdown() {
    for (OpenFile& entry : Table().files)
        if (entry.inUse && entry.writing && !entry.abandoned) {
            DropWrite(entry);
            entry.abandoned = true;
        }
}

bool DosFileOpen(const DosFile& file) {
    return Find(file) != nullptr;
}
