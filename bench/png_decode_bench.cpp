// PNG decoding speed: DecodePng over a few pictures of the kinds people hand ktpico and the page: a
// screen shot (640 x 480, four bits a pixel), a large colour icon with alpha (256 x 256, every row
// filtered), the same with a damaged text chunk and at 16 bits a sample, and an interlaced colour
// picture. And the writer's speed: an indexed picture of the screen's size, and a colour icon with
// alpha. The pictures are made here, the same on every run.
#include "formats/checksums.h"
#include "formats/png_codec.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(std::span(out).subspan(from)));
}

// A PNG of the given header fields whose filtered rows are raw, packed by zlib at its default level.
Bytes Png(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced,
          const Bytes& raw) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0,
                                 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    Chunk(out, "IHDR", header);
    if (colourType == 3) {
        Bytes palette;
        for (int i = 0; i < 16; ++i)
            palette.insert(palette.end(), {std::uint8_t(i * 16), std::uint8_t(255 - i * 16), 7});
        Chunk(out, "PLTE", palette);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(size);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

// Rows of a smooth picture with some noise, as photographs and drawn icons are, each row's filter
// cycling through the five kinds; rowBytes without the filter byte.
Bytes Rows(std::size_t rows, std::size_t rowBytes) {
    std::mt19937 random(7);
    Bytes raw;
    for (std::size_t y = 0; y < rows; ++y) {
        raw.push_back(static_cast<std::uint8_t>(y % 5));
        for (std::size_t x = 0; x < rowBytes; ++x)
            raw.push_back(static_cast<std::uint8_t>((x + y) / 3 + random() % 4));
    }
    return raw;
}

// The filter bytes of an interlaced picture's seven passes, for a side of 256 at four bytes a pixel.
Bytes InterlacedRows(std::uint32_t side, std::size_t pixelBytes) {
    constexpr int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes raw;
    for (const auto& p : Passes) {
        const std::size_t w = (side - p[0] + p[2] - 1) / p[2], h = (side - p[1] + p[3] - 1) / p[3];
        const Bytes pass = Rows(h, w * pixelBytes);
        raw.insert(raw.end(), pass.begin(), pass.end());
    }
    return raw;
}

Bytes Shot() {
    std::mt19937 random(3);
    Bytes raw;
    for (int y = 0; y < 480; ++y) {
        raw.push_back(0);
        for (int x = 0; x < 320; ++x)
            raw.push_back(static_cast<std::uint8_t>((x / 40 + y / 30) % 3 == 0 ? random() : 0x77));
    }
    return Png(640, 480, 4, 3, false, raw);
}

void Decode(benchmark::State& state, const Bytes& png) {
    if (!DecodePng(png).error.empty()) state.SkipWithError("the picture does not decode");
    for (auto _ : state) benchmark::DoNotOptimize(DecodePng(png));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * png.size()));
}

void BM_DecodeShot(benchmark::State& state) {
    Decode(state, Shot());
}
void BM_DecodeRgba256(benchmark::State& state) {
    Decode(state, Png(256, 256, 8, 6, false, Rows(256, 256 * 4)));
}
// The same with a text chunk whose CRC is wrong before the image data: a file a reader passes over the
// chunk of.
void BM_DecodeRgba256DamagedText(benchmark::State& state) {
    Bytes png = Png(256, 256, 8, 6, false, Rows(256, 256 * 4));
    Bytes text;
    Chunk(text, "tEXt", Bytes{'T', 'i', 't', 'l', 'e', 0, 'x'});
    text.back() ^= 1;
    png.insert(png.begin() + 33, text.begin(), text.end());
    Decode(state, png);
}
void BM_DecodeRgba256Sixteen(benchmark::State& state) {
    Decode(state, Png(256, 256, 16, 6, false, Rows(256, 256 * 8)));
}
void BM_DecodeRgb256Interlaced(benchmark::State& state) {
    Decode(state, Png(256, 256, 8, 2, true, InterlacedRows(256, 3)));
}

std::vector<std::uint8_t> ShotIndices() {
    std::vector<std::uint8_t> indices(640 * 480);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<std::uint8_t>((i % 640 / 40 + i / 640 / 30) % 3 == 0 ? i * 7 % 16 : 7);
    return indices;
}

void BM_EncodeIndexed640(benchmark::State& state) {
    const auto indices = ShotIndices();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeIndexedPng(indices, 640, 480, ScreenColours));
}
void BM_EncodeRgba256(benchmark::State& state) {
    RgbaPicture picture{256, 256, {}};
    const Bytes rows = Rows(256, 256 * 4);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (i % (256 * 4 + 1) != 0) picture.rgba.push_back(rows[i]);
    for (auto _ : state) benchmark::DoNotOptimize(EncodeRgbaPng(picture));
}

} // namespace

BENCHMARK(BM_EncodeIndexed640);
BENCHMARK(BM_EncodeRgba256);
BENCHMARK(BM_DecodeShot);
BENCHMARK(BM_DecodeRgba256);
BENCHMARK(BM_DecodeRgba256DamagedText);
BENCHMARK(BM_DecodeRgba256Sixteen);
BENCHMARK(BM_DecodeRgb256Interlaced);
BENCHMARK_MAIN();
