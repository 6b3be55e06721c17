// Picture buffers on the screen: the planar layout of formats/image_buffer.h, read and drawn directly
// from video memory.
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

std::uint8_t ScreenAt(long long x, long long y) {
    if (!GraphOnScreen(x, y)) return 0;
    return GraphVideo()[static_cast<std::size_t>(y * ScreenWidth + x)];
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
    const long long rowBytes = (width + 7) / 8;
    // Only whole bytes that fit are written: a caller's short buffer is never overrun.
    std::size_t out = 4;
    for (long long r = 0; r < height && out < buffer.size(); ++r) {
        for (int plane = 3; plane >= 0 && out < buffer.size(); --plane) {
            for (long long j = 0; j < rowBytes && out < buffer.size(); ++j) {
                std::uint8_t byte = 0;
                for (long long bit = 0; bit < 8; ++bit) {
                    const long long x = 8 * j + bit;
                    if (x >= width) break; // bits past the right edge stay 0
                    if ((ScreenAt(left + x, top + r) >> plane) & 1u)
                        byte |= static_cast<std::uint8_t>(0x80u >> bit);
                }
                buffer[out++] = byte;
            }
        }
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
        for (long long c = 0; c < width; ++c) {
            const std::size_t byte = static_cast<std::size_t>(c / 8);
            const unsigned mask = 0x80u >> (c % 8);
            std::uint8_t index = 0;
            for (int plane = 3; plane >= 0; --plane) {
                if (planes[static_cast<std::size_t>(3 - plane) * static_cast<std::size_t>(rowBytes) + byte] &
                    mask)
                    index |= static_cast<std::uint8_t>(1u << plane);
            }
            row[c] = Combine(row[c], index, mode);
        }
    }
    GraphFinishCall(std::max(rows, 0LL) * width);
}
