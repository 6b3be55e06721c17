// PNG out for thumbnails, PNG in for making pictures.
#include "png_commands.h"

#include "formats/colours.h"
#include "formats/grid_png.h"
#include "output.h"
#include "picture_files.h"

int WriteThumbnail(const std::string& input, int size, const std::string& outPath) {
    const FileHead head = ReadFileHead(input, PictureReadLimit);
    LoadedPicture picture;
    // A thumbnail shows something for every icon, whatever sizes it holds.
    if (head.error.empty()) picture = GridOfAnyFile(BytesOf(head), {.fit = true, .dither = false});
    const std::string& error = head.error.empty() ? picture.error : head.error;
    if (!error.empty()) {
        ReportFailure(input, error);
        return 1;
    }
    return WriteOutput(outPath, ThumbnailPng(picture.grid, size, ScreenColours), head.identity, false,
                       "is the input itself: not replaced")
               ? 0
               : 1;
}

int WriteFromPng(const std::string& pngPath, const std::string& outPath, const ReadOptions& options,
                 bool durable) {
    const FileHead head = ReadFileHead(pngPath, PictureReadLimit);
    if (!head.error.empty()) {
        ReportFailure(pngPath, head.error);
        return 1;
    }
    const PictureKind kind = KindOfBytes(head.bytes);
    LoadedPicture picture;
    if (kind != PictureKind::Png)
        picture.error = kind != PictureKind::Image     ? WrongCommand(kind)
                        : OtherKindOfBytes(head.bytes) ? NotAnImageFile(head.bytes, {}, true)
                                                       : "not a PNG";
    else
        picture = GridOfPngFile(BytesOf(head), options);
    if (!picture.error.empty()) {
        ReportFailure(pngPath, picture.error);
        return 1;
    }
    return WriteOutput(outPath, PictureFileBytes(picture.grid, KindOfName(outPath)), head.identity, durable,
                       "is the PNG itself: not replaced")
               ? 0
               : 1;
}
