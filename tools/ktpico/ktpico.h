#pragma once
// The pieces of the batch converter: reading picture files with the reason they cannot be used,
// grid text, and writing files whole or not at all.
#include "formats/colours.h"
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

// Reads up to limit bytes of a regular file, or of standard input for "-"; error says why it could
// not ("not found", ...).
FileHead ReadFileHead(const std::string& path, std::size_t limit);

// What a file is, from its bytes: a PNG by its signature, an icon or cursor by its directory, and
// otherwise an image file, which has no mark of its own.
enum class PictureKind { Image, Icon, Cursor, Png };
PictureKind KindOfBytes(std::span<const std::uint8_t> bytes);
// "an image file", "an icon", "a cursor", "a PNG"
std::string KindName(PictureKind kind);

struct ReadOptions {
    bool fit = false;    // scale the largest entry of an icon without a 32 x 32 one
    bool dither = false; // error diffusion for pictures of more than 16 colours
};

struct LoadedPicture {
    PixelGrid grid{};
    PictureKind kind = PictureKind::Image;
    std::string error; // empty when grid holds the picture
};

// An image file of 32 x 32.
LoadedPicture GridOfImageFile(const FileHead& file);
// An icon or cursor, any entry layout; our own 766-byte layout by its fast path.
LoadedPicture GridOfIconFile(const FileHead& file, const ReadOptions& options);
// A PNG of 32 x 32, or of any size with fit.
LoadedPicture GridOfPngFile(const FileHead& file, const ReadOptions& options);
// Whatever the bytes are.
LoadedPicture GridOfAnyFile(const FileHead& file, const ReadOptions& options);

enum class OutputKind { Unknown, Image, Icon, Png };
// By the extension of the name, without regard to case.
OutputKind KindOfName(const std::string& path);

// Largest file read whole: far above any real icon, small enough for memory.
inline constexpr std::size_t PictureReadLimit = 32u << 20;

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

// ---- commands (convert.cpp, png_commands.cpp, info.cpp)

enum class Target { Icon, Image, Png };

struct ConvertOptions {
    std::string outDir;   // empty: beside each input
    bool durable = false; // --sync: every output on the disk before it takes its name
    ReadOptions read;
    int scale = 1;                           // to-png: each pixel as scale x scale
    unsigned jobs = 0;                       // files converted at once; 0 for one per core
    std::vector<int> iconSizes;              // to-ico: one 32-bit entry per size; empty for our own icon
    std::optional<std::uint8_t> transparent; // to-ico with sizes, to-png: the colour that is see-through
};

// The output file for an input: same base name, the new extension in the case style of the old one;
// in outDir when it is not empty, else beside the input.
std::string OutputPathFor(const std::string& input, const std::string& outDir, Target target);

// Where the user gave a picture to the command for another kind: the command that takes it.
std::string WrongCommand(PictureKind kind);

// The bytes an input becomes, or the reason it cannot.
struct Converted {
    std::vector<std::uint8_t> bytes;
    std::string error;
};
Converted ConvertBytes(const FileHead& input, Target target, const ConvertOptions& options);

// An indexed PNG of the grid, each pixel scale x scale, in the given colours.
std::vector<std::uint8_t> GridPng(const PixelGrid& grid, int scale, const ColourTable& colours);

// Each returns the exit code: 0 when all went well, 1 when any file failed.
int ConvertFiles(const std::vector<std::string>& inputs, Target target, const ConvertOptions& options);
int ShowFile(const std::string& path, const ReadOptions& options);
int WriteFromText(const std::string& gridPath, const std::string& outPath, bool durable);
int WriteFromPng(const std::string& pngPath, const std::string& outPath, const ConvertOptions& options);
int WriteThumbnail(const std::string& input, int size, const std::string& outPath);
int ShowInfo(const std::vector<std::string>& paths, bool json);

// Writes bytes to standard output; false when that fails, as on a full disk.
bool WriteStandardOutput(std::span<const std::uint8_t> bytes);
// Writes bytes as path, or to standard output for "-"; the failure line is reported.
bool WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes, FileIdentity keep,
                 bool durable, const std::string& keptReason);

// One line on standard error: "ktpico: WHAT: REASON".
void ReportFailure(const std::string& what, const std::string& reason);
