// Picture buffers on the screen: the planar layout of formats/image_buffer.h, read and drawn directly
// from video memory.
#include "formats/image_buffer.h"
#include "graph.h"
#include "graph_internal.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

void PutWord(std::span<std::uint8_t> buffer, std::size_t offset, unsigned value) {
    if (offset < buffer.size()) buffer[offset] = static_cast<std::uint8_t>(value & 0xFFu);
    if (offset + 1 < buffer.size()) buffer[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFFu);
}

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
    const long long left = std::min(x1, x2);
    const long long top = std::min(y1, y2);
    const long long width = static_cast<long long>(std::max(x1, x2)) - left + 1;
    const long long height = static_cast<long long>(std::max(y1, y2)) - top + 1;
    PutWord(buffer, 0, static_cast<unsigned>(width - 1));
    PutWord(buffer, 2, static_cast<unsigned>(height - 1));
    const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
    // Only the bytes that fit are written: a caller's short buffer is never overrun.
    std::size_t rowStart = 4;
    for (long long r = 0; r < height && rowStart < buffer.size(); ++r) {
        const long long y = top + r;
        const std::uint8_t* line =
            y >= 0 && y < ScreenHeight ? GraphVideo().data() + y * ScreenWidth : nullptr;
        for (std::size_t j = 0; j < rowBytes && rowStart + j < buffer.size(); ++j) {
            std::array<std::uint8_t, 4> planes{}; // plane 3 first, as stored
            for (long long bit = 0; bit < 8; ++bit) {
                const long long x = 8 * static_cast<long long>(j) + bit;
                if (x >= width) break; // bits past the right edge stay 0
                const long long column = left + x;
                const unsigned index =
                    line != nullptr && column >= 0 && column < ScreenWidth ? line[column] : 0;
                const auto mask = static_cast<std::uint8_t>(0x80u >> bit);
                for (std::size_t p = 0; p < 4; ++p)
                    if ((index >> (3 - p)) & 1u) planes[p] |= mask;
            }
            for (std::size_t p = 0; p < 4; ++p) {
                const std::size_t at = rowStart + p * rowBytes + j;
                if (at < buffer.size()) buffer[at] = planes[p];
            }
        }
        rowStart += 4 * rowBytes;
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
    if (x < 0 || y < 0 || x + width - 1 > ScreenWidth - 1) {
        GraphFinishCall(0);
        return;
    }
    const long long rowBytes = (width + 7) / 8;
    const long long completeRows = static_cast<long long>(buffer.size() - 4) / (4 * rowBytes);
    const long long rows = std::min({height, completeRows, static_cast<long long>(ScreenHeight) - y});
    const std::span<std::uint8_t> video = GraphVideo();
    for (long long r = 0; r < rows; ++r) {
        const std::uint8_t* planes = buffer.data() + 4 + r * 4 * rowBytes;
        std::uint8_t* row = video.data() + (y + r) * ScreenWidth + x;
        for (long long c = 0; c < width; c += 8) {
            const std::size_t byte = static_cast<std::size_t>(c / 8);
            const std::size_t stride = static_cast<std::size_t>(rowBytes);
            const unsigned p3 = planes[byte];
            const unsigned p2 = planes[stride + byte];
            const unsigned p1 = planes[2 * stride + byte];
            const unsigned p0 = planes[3 * stride + byte];
            const long long bits = std::min(8LL, width - c); // bits past the region's right edge are ignored
            for (long long bit = 0; bit < bits; ++bit) {
                const unsigned shift = static_cast<unsigned>(7 - bit);
                const auto index =
                    static_cast<std::uint8_t>(((p3 >> shift) & 1u) << 3 | ((p2 >> shift) & 1u) << 2 |
                                              ((p1 >> shift) & 1u) << 1 | ((p0 >> shift) & 1u));
                row[c + bit] = Combine(row[c + bit], index, mode);
            }
        }
    }
    GraphFinishCall(std::max(rows, 0LL) * width);
}
