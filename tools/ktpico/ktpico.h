#pragma once
// The pieces of the batch converter: reading picture files with the reason they cannot be used,
// grid text, and writing files whole or not at all.
#include "formats/pixel_grid.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// ---- reading (picture_files.cpp)

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

struct FileHead {
    std::vector<std::uint8_t> bytes; // at most the limit asked for
    std::uint64_t fileSize = 0;      // the whole length, which may exceed bytes.size()
    FileIdentity identity;
    std::string error; // empty when the file was read
};

// Reads up to limit bytes of a regular file; error says why it could not ("not found", ...).
FileHead ReadFileHead(const std::string& path, std::size_t limit);

struct LoadedPicture {
    PixelGrid grid{};
    std::string error; // empty when grid holds the picture
};

LoadedPicture GridOfImageFile(const FileHead& file);
LoadedPicture GridOfIconFile(const FileHead& file);

enum class PictureKind { Unknown, Image, Icon };
// By the extension of the name, without regard to case.
PictureKind KindOfName(const std::string& path);

// ---- grid text (grid_text.cpp)

// 32 lines of 32 upper-case hex digits, row 0 first.
std::string FormatGridText(const PixelGrid& grid);

struct ParsedGrid {
    PixelGrid grid{};
    int errorLine = 0; // 0 when the text is a grid
    std::string error;
};

// Lines starting with '#' and blank lines are skipped; trailing spaces, tabs and CR are ignored.
ParsedGrid ParseGridText(std::string_view text);

// ---- writing (safe_write.cpp)

struct WriteResult {
    std::string error;   // why it failed, empty on success
    bool isKept = false; // target is the file that must stay: nothing was written
};

// Writes bytes as target, whole or not at all: the new file takes the name only once complete, and an
// earlier file of that name stays as it was until then. Never replaces the file keep (the input).
// With durable, the file is on the disk before it takes the name.
WriteResult WriteWhole(const std::string& target, std::span<const std::uint8_t> bytes, FileIdentity keep,
                       bool durable);

// Whether path names the file id.
bool IsFile(const std::string& path, FileIdentity id);

// Many outputs with --sync reach the disk a batch at a time, before they take their names:

// A file written under a temporary name beside its target, waiting to be renamed over it.
struct PendingWrite {
    std::string target;
    std::string temp;
    std::string error; // set when this write failed; the temporary is gone then
};

// Writes bytes to a fresh temporary file beside target and closes it. With syncNow the data is made
// durable first; otherwise CommitWrites can do that for a whole batch at once.
PendingWrite BeginWrite(const std::string& target, std::span<const std::uint8_t> bytes, bool syncNow);

// Renames every good temporary over its target, after one flush of the batch when flushFirst; a
// failure removes the temporary and leaves any earlier file of that name as it was.
void CommitWrites(std::span<PendingWrite> writes, bool flushFirst);

// Removes the temporaries of writes that were begun but not committed.
void AbandonWrites(std::span<PendingWrite> writes);

// ---- interrupts (interrupt.cpp)

// From here on SIGINT, SIGTERM and SIGHUP only set a mark, so that a batch can remove its
// temporaries before the process ends.
void WatchInterrupts();
int InterruptSignal(); // the signal caught, 0 when none
// Ends the process by the caught signal, as it would have ended without the mark.
[[noreturn]] void DieOfInterrupt();

// ---- commands (convert.cpp)

enum class Direction { ToIcon, ToImage };

// The output file for an input: same base name, the new extension in the case style of the old one;
// in outDir when it is not empty, else beside the input.
std::string OutputPathFor(const std::string& input, const std::string& outDir, Direction direction);

// Each returns the exit code: 0 when all went well, 1 when any file failed. With durable, every output
// is on the disk before it takes its name (--sync).
int ConvertFiles(const std::vector<std::string>& inputs, const std::string& outDir, Direction direction,
                 bool durable);
int ShowFile(const std::string& path);
int WriteFromText(const std::string& gridPath, const std::string& outPath, bool durable);

// One line on standard error: "ktpico: WHAT: REASON".
void ReportFailure(const std::string& what, const std::string& reason);
