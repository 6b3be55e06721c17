// PNG out for thumbnails, PNG in for making pictures.
#include "png_commands.h"

#include "output.h"
#include "picture_files.h"

int WriteThumbnail(const std::string& input, int size, const std::string& outPath) {
    const FileHead head = ReadFileHead(input, PictureReadLimit);
    // After a failed read nothing is made, and the empty Converted lets the code below handle both
    // failures alike.
    const Converted thumbnail = head.error.empty() ? ThumbnailBytes(BytesOf(head), size) : Converted{};
    // The read error goes first. The reference is to a member of head or thumbnail, both of which
    // live to the end of the function.
    const std::string& error = head.error.empty() ? thumbnail.error : head.error;
    if (!error.empty()) {
        ReportFailure(input, error);
        return 1;
    }
    // The input's identity goes along so that an output naming the same file is refused instead of
    // replacing it.
    return WriteOutput(outPath, thumbnail.bytes, head.identity, false, "is the input itself: not replaced")
               ? 0
               : 1;
}

int WriteFromPng(const std::string& pngPath, const std::string& outPath, const PictureOptions& options,
                 bool durable) {
    const FileHead head = ReadFileHead(pngPath, PictureReadLimit);
    // The output's extension picks icon or image file; any name but an .ico makes an image file,
    // so the caller checks the name beforehand.
    const Converted made = head.error.empty()
                               ? FromPngBytes(BytesOf(head), options, KindOfName(outPath) == OutputKind::Icon)
                               : Converted{};
    const std::string& error = head.error.empty() ? made.error : head.error;
    if (!error.empty()) {
        ReportFailure(pngPath, error);
        return 1;
    }
    return WriteOutput(outPath, made.bytes, head.identity, durable, "is the PNG itself: not replaced") ? 0
                                                                                                       : 1;
}
