/*
 * Turns a picture into grid text on standard output, and grid text into a picture file; the first
 * failure is reported and ends the command with 1.
 */
#include "text_commands.h"

#include "output.h"
#include "picture_files.h"

namespace {

constexpr std::size_t GridTextLimit = 1 << 20;

} // namespace

int ShowFile(const std::string& path, const ReadOptions& options) {
    const FileHead head = ReadFileHead(path, PictureReadLimit);
    const Converted text = head.error.empty() ? GridTextBytes(BytesOf(head), options) : Converted{};
    const std::string& error = head.error.empty() ? text.error : head.error;
    if (!error.empty()) {
        ReportFailure(path, error);
        return 1;
    }
    if (WriteStandardOutput(text.bytes)) return 0;
    ReportFailure("standard output", "cannot write");
    return 1;
}

int WriteFromText(const std::string& gridPath, const std::string& outPath, bool durable) {
    // One byte past the limit is asked for, so 1048576 bytes pass while a longer file shows itself
    // by its size instead of being cut short.
    const FileHead head = ReadFileHead(gridPath, GridTextLimit + 1);
    if (!head.error.empty()) {
        ReportFailure(gridPath, head.error);
        return 1;
    }
    if (head.bytes.size() > GridTextLimit) {
        ReportFailure(gridPath, "too large for grid text");
        return 1;
    }
    const Converted made = FromGridTextBytes(head.bytes, KindOfName(outPath) == OutputKind::Icon);
    if (!made.error.empty()) {
        ReportFailure(gridPath + ":" + std::to_string(made.line), made.error);
        return 1;
    }
    // The input's identity goes along so that the grid text is not replaced by its own picture.
    return WriteOutput(outPath, made.bytes, head.identity, durable, "is the grid text itself: not replaced")
               ? 0
               : 1;
}
