#pragma once
// DOS on a POSIX file system: drive C: is the root, names match without regard to case, the directory
// search reports ordinary 8.3 files in upper case, files are written whole or not at all, and file
// failures carry the run-time error numbers of the language the programs were written in (the report
// itself is RunError in platform/runtime.h).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Run-time error numbers.
inline constexpr int DosFileNotFound = 2;
inline constexpr int DosPathNotFound = 3;
inline constexpr int DosTooManyOpenFiles = 4;
inline constexpr int DosAccessDenied = 5;
inline constexpr int DosInvalidDrive = 15;
inline constexpr int DosNoMoreFiles = 18;
inline constexpr int DiskReadError = 100;
inline constexpr int DiskWriteError = 101;
inline constexpr int DosFileNotOpen = 103;
inline constexpr int HeapOverflow = 203;

// "C:\HOME\USER\ICONS": the current directory of the current drive in DOS form.
std::string GetCurrentDirectory();
// 0 when the change was made, else the DOS error number; a drive letter other than C: is refused.
int ChangeDirectory(std::string_view path);

// Interrupt vectors and the bytes they point at (interrupt 21h function 35h).
struct FarPointer {
    std::uint16_t segment = 0, offset = 0;
};
FarPointer GetInterruptVector(std::uint8_t number);
void SetInterruptVector(std::uint8_t number, FarPointer target, std::uint8_t firstByte);
std::uint8_t PeekByte(FarPointer address);

// Find first / find next with a mask such as "C:\PICS\*.KTP" and attribute 0 (ordinary files only).
struct SearchRec {
    std::string name; // upper case, at most 8 + "." + 3
    std::vector<std::string> pending;
    std::size_t next = 0;
};
int FindFirst(std::string_view mask, std::uint8_t attribute, SearchRec& rec); // 0 or DosNoMoreFiles...
int FindNext(SearchRec& rec);

// An open file: a handle into the DOS layer's table of open files, 0 while none is open. Reading files
// are opened in place; writing files go to a temporary name in the same directory and replace the
// target only at a successful close.
struct DosFile {
    std::uint16_t handle = 0;
};
bool DosFileOpen(const DosFile& file);

// Each returns 0 or the run-time error number. Anything that is not a regular file is "file not found".
int DosOpenRead(std::string_view path, DosFile& file);
int DosCreate(std::string_view path, DosFile& file);
int DosFileSize(DosFile& file, std::uint32_t& size);
int DosBlockRead(DosFile& file, std::span<std::uint8_t> into, std::size_t& got);
// A character read of a text file: 26 once the end is reached, and again at every further read.
int DosReadChar(DosFile& file, std::uint8_t& value);
int DosBlockWrite(DosFile& file, std::span<const std::uint8_t> bytes);
int DosClose(DosFile& file);
// Drops a file being written without touching its target.
void DosAbandon(DosFile& file);

// Called on every exit: abandons files still being written.
void DosShutdown();

// The last failure of a DOS operation (code 0 after a success) and the host's words for it.
struct DosFailure {
    int code = 0;
    std::string reason;
};
DosFailure DosLastFailure();
