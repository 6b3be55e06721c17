// Picture buffers on the screen: rows of video memory in the planar layout of formats/image_buffer.h,
// through the codec's row primitive.
#include "formats/image_buffer.h"
#include "platform/graph.h"
#include "private/graph_internal.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {

// Each byte is checked on its own, so a buffer that ends in the middle of the word still gets the
// low byte and nothing is written past its end.
void PutWord(std::span<std::uint8_t> buffer, std::size_t offset, unsigned value) {
    if (offset < buffer.size()) buffer[offset] = static_cast<std::uint8_t>(value & 0xFFu);
    if (offset + 1 < buffer.size()) buffer[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

// Unlike PutWord this does no bounds check: the caller must make sure offset + 1 lies inside the
// buffer, as PutImage does by refusing fewer than 4 bytes.
unsigned GetWord(std::span<const std::uint8_t> buffer, std::size_t offset) {
    return static_cast<unsigned>(buffer[offset]) | (static_cast<unsigned>(buffer[offset + 1]) << 8);
}

std::uint8_t Combine(std::uint8_t screen, std::uint8_t picture, int mode) {
    switch (mode) {
    case 1:
        return screen ^ picture;
    case 2:
        return screen | picture;
    case 3:
        return screen & picture;
    case 4:
        // The screen plays no part here. The mask drops the high bits that ~ sets, so the result
        // stays a 4-bit colour: picture 5 gives 10.
        return static_cast<std::uint8_t>(~picture & 15);
    default:
        return picture;
    }
}

} // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
    GraphRequireActive();
    GraphFinishCall(0);
    return ImageSizeOfRegion(x1, y1, x2, y2);
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
    GraphRequireActive();
    // The corners may come in either order. The 64-bit type keeps the difference and the + 1 from
    // overflowing for extreme coordinates.
    const long long left = std::min(x1, x2);
    const long long top = std::min(y1, y2);
    const long long width = static_cast<long long>(std::max(x1, x2)) - left + 1;
    const long long height = static_cast<long long>(std::max(y1, y2)) - top + 1;
    // The header holds each size less one, and PutImage adds the one back. Columns 10 to 19 give
    // width 10, stored as 9, with 2 bytes per plane and 8 per row.
    PutWord(buffer, 0, static_cast<unsigned>(width - 1));
    PutWord(buffer, 2, static_cast<unsigned>(height - 1));
    const auto rowBytes = static_cast<std::size_t>((width + 7) / 8);
    const std::size_t size = buffer.size();
    const std::span<const std::uint8_t> video = Graph().video;
    // A row partly or wholly off the screen reads as black; so do the pixels of a row cut short by the
    // buffer. Only the bytes that fit are written, so a caller's short buffer is never overrun.
    std::size_t rowStart = 4;
    // Stopping once rowStart reaches the end of the buffer also bounds the work when the corners
    // span a huge height.
    for (long long r = 0; r < height && rowStart < size; ++r, rowStart += 4 * rowBytes) {
        const long long y = top + r;
        const bool onScreen = y >= 0 && y < ScreenHeight;
        const std::size_t fits = size - rowStart;
        // The direct path needs the whole row on the screen and room for all four planes, since
        // both subspans must lie within their memory.
        if (onScreen && left >= 0 && left + width <= ScreenWidth && fits >= 4 * rowBytes) {
            PackPlaneRow(video.subspan(static_cast<std::size_t>(y * ScreenWidth + left),
                                       static_cast<std::size_t>(width)),
                         buffer.subspan(rowStart, 4 * rowBytes));
            continue;
        }
        // Plane 3 comes first: a buffer that ends inside this row holds at most its first bytes.
        const std::size_t bytes = std::min(rowBytes, fits);
        // Only pixels whose bits can land in the buffer are gathered. With 1 byte left of a 2-byte
        // plane, bytes is 1 and 8 columns are enough.
        const auto columns = static_cast<std::size_t>(std::min(width, 8 * static_cast<long long>(bytes)));
        std::vector<std::uint8_t> row(columns, 0);
        for (std::size_t c = 0; c < columns; ++c) {
            const long long x = left + static_cast<long long>(c);
            if (onScreen && x >= 0 && x < ScreenWidth)
                row[c] = video[static_cast<std::size_t>(y * ScreenWidth + x)];
        }
        // The scratch planes are spaced by bytes, the buffer's by rowBytes. The two differ only
        // when fits is less than rowBytes, and then the copy below stops within the first plane.
        std::vector<std::uint8_t> planes(4 * bytes, 0);
        PackPlaneRow(row, planes);
        for (std::size_t p = 0; p < 4; ++p)
            for (std::size_t j = 0; j < bytes && p * rowBytes + j < fits; ++j)
                buffer[rowStart + p * rowBytes + j] = planes[p * bytes + j];
    }
    // Reading sets no pixels: only the call itself is charged.
    GraphFinishCall(0);
}

void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int mode) {
    GraphRequireActive();
    if (buffer.size() < 4) {
        GraphFinishCall(0);
        return;
    }
    const long long width = static_cast<long long>(GetWord(buffer, 0)) + 1;
    const long long height = static_cast<long long>(GetWord(buffer, 2)) + 1;
    // A picture that would cross the left, top or right edge is not drawn at all, whereas one that
    // crosses the bottom is cut to the rows that fit.
    if (x < 0 || y < 0 || x + width - 1 > ScreenWidth - 1) {
        GraphFinishCall(0);
        return;
    }
    const auto rowBytes = static_cast<std::size_t>((width + 7) / 8);
    // A last row that is only partly in the buffer is not counted, so each subspan taken in the
    // loop stays inside it.
    const long long completeRows = static_cast<long long>((buffer.size() - 4) / (4 * rowBytes));
    // The outer max covers a y below the screen, where the remaining height is negative: no row is
    // drawn and the call is charged for 0 pixels.
    const long long rows =
        std::max(0LL, std::min({height, completeRows, static_cast<long long>(ScreenHeight) - y}));
    const std::span<std::uint8_t> video = Graph().video;
    std::array<std::uint8_t, ScreenWidth> picture{};
    for (long long r = 0; r < rows; ++r) {
        const std::span<const std::uint8_t> planes =
            buffer.subspan(4 + static_cast<std::size_t>(r) * 4 * rowBytes, 4 * rowBytes);
        const std::span<std::uint8_t> to = video.subspan(static_cast<std::size_t>((y + r) * ScreenWidth + x),
                                                         static_cast<std::size_t>(width));
        if (mode == NormalPut) {
            UnpackPlaneRow(planes, to);
            continue;
        }
        // The row is unpacked aside because Combine still needs the old screen pixels. It fits in
        // picture, as the edge check above limits width to ScreenWidth.
        UnpackPlaneRow(planes, std::span(picture).first(to.size()));
        for (std::size_t k = 0; k < to.size(); ++k) to[k] = Combine(to[k], picture[k], mode);
    }
    GraphFinishCall(rows * width);
}
