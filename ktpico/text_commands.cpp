#include "text_commands.h"

#include "formats/grid_text.h"
#include "output.h"
#include "picture_files.h"

namespace {

constexpr std::size_t GridTextLimit = 1 << 20;

} // namespace

int ShowFile(const std::string& path, const ReadOptions& options) {
    const FileHead head = ReadFileHead(path, PictureReadLimit);
    LoadedPicture picture;
    if (head.error.empty()) picture = GridOfAnyFile(BytesOf(head), options);
    const std::string& error = head.error.empty() ? picture.error : head.error;
    if (!error.empty()) {
        ReportFailure(path, error);
        return 1;
    }
    const std::string text = FormatGridText(picture.grid);
    if (WriteStandardOutput(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())))
        return 0;
    ReportFailure("standard output", "cannot write");
    return 1;
}

int WriteFromText(const std::string& gridPath, const std::string& outPath, bool durable) {
    const FileHead head = ReadFileHead(gridPath, GridTextLimit + 1);
    if (!head.error.empty()) {
        ReportFailure(gridPath, head.error);
        return 1;
    }
    if (head.bytes.size() > GridTextLimit) {
        ReportFailure(gridPath, "too large for grid text");
        return 1;
    }
    const ParsedGrid parsed =
        ParseGridText(std::string_view(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size()));
    if (!parsed.error.empty()) {
        ReportFailure(gridPath + ":" + std::to_string(parsed.errorLine), parsed.error);
        return 1;
    }
    return WriteOutput(outPath, PictureFileBytes(parsed.grid, KindOfName(outPath)), head.identity, durable,
                       "is the grid text itself: not replaced")
               ? 0
               : 1;
}
