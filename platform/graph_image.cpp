// Picture buffers on the screen: the planar layout of formats/image_buffer.h, read and drawn directly
// from video memory.
#include "formats/eight_pixels.h"
#include "formats/image_buffer.h"
#include "graph.h"
#include "graph_internal.h"

#include <algorithm>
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
    const std::size_t size = buffer.size();
    std::uint8_t* const out = buffer.data();
    const std::uint8_t* const video = GraphVideo().data();
    // Plain pointers and locals: this runs for every saved window, also in unoptimised builds.
    // Only the bytes that fit are written, so a caller's short buffer is never overrun.
    std::size_t rowStart = 4;
    for (long long r = 0; r < height && rowStart < size; ++r) {
        const long long y = top + r;
        const std::uint8_t* const line = y >= 0 && y < ScreenHeight ? video + y * ScreenWidth : nullptr;
        for (std::size_t j = 0; j < rowBytes && rowStart + j < size; ++j) {
            unsigned p3 = 0, p2 = 0, p1 = 0, p0 = 0;
            const long long first = left + 8 * static_cast<long long>(j);
            const long long count = std::min(8LL, width - 8 * static_cast<long long>(j));
            if (line != nullptr && count == 8 && first >= 0 && first + 8 <= ScreenWidth) {
                const std::uint64_t eight = LoadEight(line + first);
                p3 = GatherPlane(eight, 3);
                p2 = GatherPlane(eight, 2);
                p1 = GatherPlane(eight, 1);
                p0 = GatherPlane(eight, 0);
            } else {
                for (long long column = first; column < first + count; ++column) {
                    const unsigned index =
                        line != nullptr && column >= 0 && column < ScreenWidth ? line[column] : 0u;
                    p3 = (p3 << 1) | ((index >> 3) & 1u);
                    p2 = (p2 << 1) | ((index >> 2) & 1u);
                    p1 = (p1 << 1) | ((index >> 1) & 1u);
                    p0 = (p0 << 1) | (index & 1u);
                }
                p3 <<= 8 - count; // bits past the region's right edge stay 0
                p2 <<= 8 - count;
                p1 <<= 8 - count;
                p0 <<= 8 - count;
            }
            const std::size_t at = rowStart + j;
            out[at] = static_cast<std::uint8_t>(p3);
            if (at + rowBytes < size) out[at + rowBytes] = static_cast<std::uint8_t>(p2);
            if (at + 2 * rowBytes < size) out[at + 2 * rowBytes] = static_cast<std::uint8_t>(p1);
            if (at + 3 * rowBytes < size) out[at + 3 * rowBytes] = static_cast<std::uint8_t>(p0);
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
    const std::size_t rowBytes = static_cast<std::size_t>((width + 7) / 8);
    const long long completeRows = static_cast<long long>((buffer.size() - 4) / (4 * rowBytes));
    const long long rows =
        std::max(0LL, std::min({height, completeRows, static_cast<long long>(ScreenHeight) - y}));
    std::uint8_t* const video = GraphVideo().data();
    for (long long r = 0; r < rows; ++r) {
        const std::uint8_t* const planes = buffer.data() + 4 + static_cast<std::size_t>(r) * 4 * rowBytes;
        std::uint8_t* const row = video + (y + r) * ScreenWidth + x;
        for (std::size_t byte = 0; byte < rowBytes; ++byte) {
            const std::uint64_t eight = Spread[planes[byte]] << 3 | Spread[planes[rowBytes + byte]] << 2 |
                                        Spread[planes[2 * rowBytes + byte]] << 1 |
                                        Spread[planes[3 * rowBytes + byte]];
            std::uint8_t* const to = row + 8 * byte;
            const long long count = std::min(8LL, width - 8 * static_cast<long long>(byte));
            if (mode == NormalPut && count == 8) {
                StoreEight(to, eight);
                continue;
            }
            // The last byte of a row: bits past the region's right edge are never drawn.
            for (long long k = 0; k < count; ++k) {
                const auto index = static_cast<std::uint8_t>(eight >> (8 * k));
                to[k] = mode == NormalPut ? index : Combine(to[k], index, mode);
            }
        }
    }
    GraphFinishCall(rows * width);
}
