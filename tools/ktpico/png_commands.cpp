// PNG out for previews and thumbnails, PNG in for making pictures.
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"
#include "ktpico.h"

namespace {

// The grid at whole multiples of its size (scale > 1) or at whole fractions of it, every step-th pixel
// (step > 1), so that every pixel stays crisp.
std::vector<std::uint8_t> ScaledIndices(const PixelGrid& grid, int scale, int step) {
    // Callers leave scale or step at 1, so side is either scale times GridSize or GridSize divided
    // by step.
    const int side = GridSize * scale / step;
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(side) * side);
    // Integer division picks the source pixel: at scale 3, x 0 to 2 read column 0 and x 3 reads
    // column 1; at step 2, x 1 reads column 2.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            indices[static_cast<std::size_t>(y) * side + x] = grid[y * step / scale][x * step / scale];
    return indices;
}

} // namespace

std::vector<std::uint8_t> GridPng(const PixelGrid& grid, int scale, const ColourTable& colours) {
    return EncodeIndexedPng(ScaledIndices(grid, scale, 1), GridSize * scale, GridSize * scale, colours);
}

int WriteThumbnail(const std::string& input, int size, const std::string& outPath) {
    const FileHead head = ReadFileHead(input, PictureReadLimit);
    LoadedPicture picture;
    // A thumbnail shows something for every icon, whatever sizes it holds.
    if (head.error.empty()) picture = GridOfAnyFile(head, {.fit = true, .dither = false});
    // After a failed read the picture was never loaded and its own error says nothing, so the read
    // error comes first.
    const std::string& error = head.error.empty() ? picture.error : head.error;
    if (!error.empty()) {
        ReportFailure(input, error);
        return 1;
    }
    // A size below GridSize divides to 0 and is raised to 1. Other sizes round down to a whole
    // multiple, so the picture may be smaller than asked.
    int scale = std::max(1, size / GridSize);
    // Doubles only while the picture is still larger than size, so it stays 1 whenever scale
    // exceeds 1.
    int step = 1;
    while (GridSize / step > size) step *= 2;
    const int side = GridSize * scale / step;
    const auto png = EncodeIndexedPng(ScaledIndices(picture.grid, scale, step), side, side, ScreenColours);
    return WriteOutput(outPath, png, head.identity, false, "is the input itself: not replaced") ? 0 : 1;
}

int WriteFromPng(const std::string& pngPath, const std::string& outPath, const ConvertOptions& options) {
    const FileHead head = ReadFileHead(pngPath, PictureReadLimit);
    if (!head.error.empty()) {
        ReportFailure(pngPath, head.error);
        return 1;
    }
    // The input is judged by its bytes, whatever its name; the output format below follows from
    // the name of outPath alone.
    const PictureKind kind = KindOfBytes(head.bytes);
    LoadedPicture picture;
    if (kind != PictureKind::Png)
        picture.error = kind == PictureKind::Image ? "not a PNG" : WrongCommand(kind);
    else
        picture = GridOfPngFile(head, options.read);
    if (!picture.error.empty()) {
        ReportFailure(pngPath, picture.error);
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    if (KindOfName(outPath) == OutputKind::Icon) {
        const auto icon = EncodeIcon(picture.grid);
        bytes.assign(icon.begin(), icon.end());
    } else {
        bytes = PackImageFile(picture.grid);
    }
    return WriteOutput(outPath, bytes, head.identity, options.durable, "is the PNG itself: not replaced") ? 0
                                                                                                          : 1;
}
