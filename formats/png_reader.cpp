#include "formats/png_reader.h"

#include "formats/checksums.h"
#include "private/inflate.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | static_cast<std::uint32_t>(b[at + 1]) << 16 |
           static_cast<std::uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

struct Header {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;
    int colourType = 0;
    int samples = 0;
    bool interlaced = false;
};

bool ValidDepth(int colourType, int depth) {
    switch (colourType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

int SamplesOf(int colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// What the chunks before the pixels say.
struct Colours {
    std::array<std::array<std::uint8_t, 4>, 256> palette{}; // beyond the PLTE entries black, opaque
    int paletteSize = 0;
    bool hasKey = false;                // tRNS of a grey or RGB picture
    std::array<std::uint16_t, 3> key{}; // the sample values (grey in key[0]) that are transparent
};

std::size_t RowBytes(const Header& h, std::uint32_t width) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(h.depth * h.samples) + 7) / 8;
}

struct Pass {
    int x0, y0, dx, dy;
};
constexpr std::array<Pass, 7> Adam7 = {
    {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};

std::uint32_t PassSize(std::uint32_t size, int start, int step) {
    return size > static_cast<std::uint32_t>(start)
               ? (size - static_cast<std::uint32_t>(start) + step - 1) / step
               : 0;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    if (pb <= pc) return static_cast<std::uint8_t>(b);
    return static_cast<std::uint8_t>(c);
}

// Four 16-bit lanes, one for each byte of a pixel of four: the compiler's vectors, which GCC and Clang
// both give, on every machine.
using FourLanes = std::int16_t __attribute__((vector_size(8)));
using FourBytes = std::uint8_t __attribute__((vector_size(4)));

FourLanes LoadLanes(const std::uint8_t* p) {
    FourBytes bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    return __builtin_convertvector(bytes, FourLanes);
}

// Each lane holds a byte's value, 0 to 255.
void StoreLanes(std::uint8_t* p, FourLanes lanes) {
    const FourBytes bytes = __builtin_convertvector(lanes, FourBytes);
    std::memcpy(p, &bytes, sizeof bytes);
}

FourLanes AbsLanes(FourLanes x) {
    const FourLanes negative = x >> 15;
    return (x ^ negative) - negative;
}

// The Paeth filter over whole pixels of four bytes, the four at once, each predictor chosen by masks
// instead of branches, which the data makes hard to foresee: three times as quick on large colour
// pictures, and the same choice as Paeth, ties included. The first pixel is the caller's.
void PaethFourByFour(std::uint8_t* r, const std::uint8_t* up, std::size_t n) {
    FourLanes a = LoadLanes(r), c = LoadLanes(up);
    for (std::size_t i = 4; i + 4 <= n; i += 4) {
        const FourLanes b = LoadLanes(up + i);
        // |p - a|, |p - b| and |p - c| for p = a + b - c.
        const FourLanes pa = AbsLanes(b - c), pb = AbsLanes(a - c), pc = AbsLanes(a + b - c - c);
        const FourLanes takeA = (pa <= pb) & (pa <= pc);
        const FourLanes takeB = ~takeA & (pb <= pc);
        const FourLanes x = (LoadLanes(r + i) + ((a & takeA) | (b & takeB) | (c & ~(takeA | takeB)))) & 0xFF;
        StoreLanes(r + i, x);
        a = x;
        c = b;
    }
}

// The Paeth filter, as PaethFourByFour, over two rows at once, each pixel of the second row after the
// pixel above it: each row's pixels wait on the pixel before, so one row alone leaves the processor
// waiting, and two in step take little longer than one.
void PaethTwoRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* up, std::size_t n) {
    const auto choose = [](FourLanes a, FourLanes b, FourLanes c) {
        const FourLanes pa = AbsLanes(b - c), pb = AbsLanes(a - c), pc = AbsLanes(a + b - c - c);
        const FourLanes takeA = (pa <= pb) & (pa <= pc);
        const FourLanes takeB = ~takeA & (pb <= pc);
        return (a & takeA) | (b & takeB) | (c & ~(takeA | takeB));
    };
    // With nothing to the left, the predictor is the byte above.
    FourLanes a0 = (LoadLanes(first) + LoadLanes(up)) & 0xFF;
    StoreLanes(first, a0);
    FourLanes a1 = (LoadLanes(second) + a0) & 0xFF, c0 = LoadLanes(up);
    StoreLanes(second, a1);
    for (std::size_t i = 4; i + 4 <= n; i += 4) {
        const FourLanes b0 = LoadLanes(up + i);
        const FourLanes x0 = (LoadLanes(first + i) + choose(a0, b0, c0)) & 0xFF;
        StoreLanes(first + i, x0);
        const FourLanes x1 = (LoadLanes(second + i) + choose(a1, x0, a0)) & 0xFF;
        StoreLanes(second + i, x1);
        c0 = b0;
        a0 = x0;
        a1 = x1;
    }
}

// Undoes the row's filter in place; prior is the row above after its own unfiltering (zeros for the
// first row of a pass). false for an unknown filter type. The first bpp bytes, which have nothing to
// their left, are done apart, so that the loops over the rest test nothing but their end.
bool Unfilter(int type, std::span<std::uint8_t> row, std::span<const std::uint8_t> prior, std::size_t bpp) {
    const std::size_t n = row.size();
    const std::size_t lead = std::min(bpp, n);
    std::uint8_t* const r = row.data();
    const std::uint8_t* const up = prior.data();
    switch (type) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = bpp; i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + r[i - bpp]);
        return true;
    case 2:
        for (std::size_t i = 0; i < n; ++i) r[i] = static_cast<std::uint8_t>(r[i] + up[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < lead; ++i) r[i] = static_cast<std::uint8_t>(r[i] + (up[i] >> 1));
        for (std::size_t i = bpp; i < n; ++i)
            r[i] = static_cast<std::uint8_t>(r[i] + ((r[i - bpp] + up[i]) >> 1));
        return true;
    case 4:
        // With nothing to the left, the predictor is the byte above.
        for (std::size_t i = 0; i < lead; ++i) r[i] = static_cast<std::uint8_t>(r[i] + up[i]);
        if (bpp == 4)
            PaethFourByFour(r, up, n);
        else
            for (std::size_t i = bpp; i < n; ++i)
                r[i] = static_cast<std::uint8_t>(r[i] + Paeth(r[i - bpp], up[i], up[i - bpp]));
        return true;
    default:
        return false;
    }
}

std::uint8_t To8(std::uint16_t v) {
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) * 255 + 32767) / 65535);
}

// Sample number i of an unfiltered row, at its own depth.
std::uint16_t SampleAt(std::span<const std::uint8_t> row, std::size_t i, int depth) {
    if (depth == 16) return static_cast<std::uint16_t>(row[2 * i] << 8 | row[2 * i + 1]);
    if (depth == 8) return row[i];
    const std::size_t bit = i * static_cast<std::size_t>(depth);
    const int shift = 8 - depth - static_cast<int>(bit % 8);
    return static_cast<std::uint16_t>((row[bit / 8] >> shift) & ((1 << depth) - 1));
}

// A grey sample of any depth to 8 bits, by repeating its bits.
std::uint8_t GreyTo8(std::uint16_t v, int depth) {
    switch (depth) {
    case 1:
        return static_cast<std::uint8_t>(v * 0xFF);
    case 2:
        return static_cast<std::uint8_t>(v * 0x55);
    case 4:
        return static_cast<std::uint8_t>(v * 0x11);
    case 8:
        return static_cast<std::uint8_t>(v);
    default:
        return To8(v);
    }
}

void PutPixel(const Header& h, const Colours& c, std::span<const std::uint8_t> row, std::size_t x,
              std::uint8_t* out) {
    const int d = h.depth;
    const auto s = [&](int k) { return SampleAt(row, x * static_cast<std::size_t>(h.samples) + k, d); };
    // The key is compared at the sample's depth, with the bits above it ignored.
    const std::uint16_t mask = static_cast<std::uint16_t>(d == 16 ? 0xFFFF : (1 << d) - 1);
    switch (h.colourType) {
    case 0: {
        const std::uint16_t g = s(0);
        out[0] = out[1] = out[2] = GreyTo8(g, d);
        out[3] = c.hasKey && g == (c.key[0] & mask) ? 0 : 255;
        return;
    }
    case 2: {
        const std::uint16_t r = s(0), g = s(1), b = s(2);
        out[0] = d == 16 ? To8(r) : static_cast<std::uint8_t>(r);
        out[1] = d == 16 ? To8(g) : static_cast<std::uint8_t>(g);
        out[2] = d == 16 ? To8(b) : static_cast<std::uint8_t>(b);
        out[3] =
            c.hasKey && r == (c.key[0] & mask) && g == (c.key[1] & mask) && b == (c.key[2] & mask) ? 0 : 255;
        return;
    }
    case 3: {
        const auto& e = c.palette[s(0)];
        std::memcpy(out, e.data(), 4);
        return;
    }
    case 4: {
        const std::uint16_t g = s(0), a = s(1);
        out[0] = out[1] = out[2] = d == 16 ? To8(g) : static_cast<std::uint8_t>(g);
        out[3] = d == 16 ? To8(a) : static_cast<std::uint8_t>(a);
        return;
    }
    default:
        for (int k = 0; k < 4; ++k) out[k] = d == 16 ? To8(s(k)) : static_cast<std::uint8_t>(s(k));
        return;
    }
}

DecodedPicture Refuse(std::string why) {
    DecodedPicture r;
    r.error = std::move(why);
    return r;
}

bool IsLetter(std::uint8_t ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

std::string ChunkName(std::span<const std::uint8_t> type) {
    std::string name;
    for (const std::uint8_t ch : type) name += IsLetter(ch) ? static_cast<char>(ch) : '?';
    return name;
}

// The chunks up to IEND, each with its CRC checked: the header, the colours and the image data; empty,
// or why the file cannot be read.
std::string ReadChunks(std::span<const std::uint8_t> bytes, Header& h, Colours& colours,
                       std::vector<std::uint8_t>& compressed) {
    bool seenHeader = false, seenPalette = false, seenKey = false, seenEnd = false;
    bool dataOpen = false, dataDone = false; // in the first run of IDAT chunks; past it
    std::size_t at = 8;
    while (!seenEnd) {
        if (at + 12 > bytes.size()) return "the PNG data is cut short (a chunk is missing its end)";
        const std::uint32_t length = Big32(bytes, at);
        if (length > 0x7FFFFFFFu) return "the PNG data is damaged (a chunk length too large)";
        if (bytes.size() - at - 12 < length) return "the PNG data is cut short (a chunk is missing its end)";
        const auto type = bytes.subspan(at + 4, 4);
        const auto data = bytes.subspan(at + 8, length);
        const std::string name = ChunkName(type);
        for (const std::uint8_t ch : type)
            if (!IsLetter(ch)) return "not a valid PNG (a chunk type of other than letters)";
        const bool crcRight = Crc32(bytes.subspan(at + 4, 4 + static_cast<std::size_t>(length))) ==
                              Big32(bytes, at + 8 + length);
        at += 12 + static_cast<std::size_t>(length);
        if (!seenHeader && name != "IHDR") return "not a valid PNG (no header chunk first)";
        if (dataOpen && name != "IDAT") {
            dataOpen = false;
            dataDone = true;
        }
        // A damaged ancillary chunk (text, time, gamma, transparency...) is passed over, as libpng and
        // browsers pass over it: the picture is whole without it. Damage to the rest is damage to the
        // picture.
        if (!crcRight && (type[0] & 0x20) != 0) continue; // it still ends a run of image data
        if (!crcRight) return "the PNG data is damaged (a CRC error in the " + name + " chunk)";
        // Past the picture's data libpng heeds only a second header and the end, so the desktop reads
        // such a file whatever stands there; so does the page.
        if (dataDone && name != "IHDR" && name != "IEND") continue;
        if (name == "IHDR") {
            if (seenHeader) return "not a valid PNG (a second header chunk)";
            if (length != 13) return "not a valid PNG (a header chunk of the wrong length)";
            seenHeader = true;
            h.width = Big32(data, 0);
            h.height = Big32(data, 4);
            h.depth = data[8];
            h.colourType = data[9];
            h.samples = SamplesOf(h.colourType);
            if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
                return "not a valid PNG (a width or height of " +
                       std::to_string(h.width == 0 || h.width > 0x7FFFFFFFu ? h.width : h.height) + ")";
            if (static_cast<std::uint64_t>(h.width) * h.height > PngPixelLimit)
                return "a PNG of " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                       " pixels: more than this reader takes";
            if (!ValidDepth(h.colourType, h.depth))
                return "not a valid PNG (colour type " + std::to_string(h.colourType) + " at " +
                       std::to_string(h.depth) + " bits)";
            if (data[10] != 0) return "not a valid PNG (unknown compression method)";
            if (data[11] != 0) return "not a valid PNG (unknown filter method)";
            if (data[12] > 1) return "not a valid PNG (unknown interlace method)";
            h.interlaced = data[12] == 1;
        } else if (name == "PLTE") {
            if (seenPalette) return "not a valid PNG (a second palette)";
            seenPalette = true;
            if (h.colourType == 0 || h.colourType == 4) continue; // a grey picture has no use for one
            if (length == 0) return "not a valid PNG (an empty palette)";
            if (length % 3 != 0 || length / 3 > 256) {
                if (h.colourType == 3) return "not a valid PNG (a palette of the wrong length)";
                continue;
            }
            if (h.colourType != 3) continue; // a suggestion for screens of few colours
            colours.paletteSize = static_cast<int>(std::min<std::uint32_t>(length / 3, 1u << h.depth));
            for (int i = 0; i < colours.paletteSize; ++i)
                colours.palette[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2], 255};
            for (int i = colours.paletteSize; i < 256; ++i) colours.palette[i] = {0, 0, 0, 255};
        } else if (name == "tRNS") {
            if (seenKey) continue;
            if (h.colourType == 3) {
                if (!seenPalette || length > static_cast<std::uint32_t>(colours.paletteSize) || length == 0)
                    continue;
                seenKey = true;
                for (std::uint32_t i = 0; i < length; ++i) colours.palette[i][3] = data[i];
            } else if (h.colourType == 0 && length == 2) {
                seenKey = colours.hasKey = true;
                colours.key[0] = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
            } else if (h.colourType == 2 && length == 6) {
                seenKey = colours.hasKey = true;
                for (int k = 0; k < 3; ++k)
                    colours.key[k] = static_cast<std::uint16_t>(data[2 * k] << 8 | data[2 * k + 1]);
            }
        } else if (name == "IDAT") {
            if (h.colourType == 3 && !seenPalette)
                return "not a valid PNG (a palette picture without its palette)";
            dataOpen = true;
            compressed.insert(compressed.end(), data.begin(), data.end());
        } else if (name == "IEND") {
            seenEnd = true;
        } else if ((type[0] & 0x20) == 0) {
            return "not a valid PNG (an unknown critical chunk " + name + ")";
        }
    }
    if (!dataOpen && !dataDone) return "not a valid PNG (no image data)";
    return {};
}

std::span<const Pass> PassesOf(const Header& h) {
    static constexpr std::array<Pass, 1> Whole = {{{0, 0, 1, 1}}};
    return h.interlaced ? std::span<const Pass>(Adam7) : std::span<const Pass>(Whole);
}

// The filtered rows of every pass, each with its filter byte.
std::size_t FilteredBytes(const Header& h) {
    std::size_t n = 0;
    for (const Pass& p : PassesOf(h)) {
        const std::uint32_t w = PassSize(h.width, p.x0, p.dx), rows = PassSize(h.height, p.y0, p.dy);
        if (w != 0 && rows != 0) n += (RowBytes(h, w) + 1) * rows;
    }
    return n;
}

// One unfiltered row's pixels to out, step bytes apart: 8-bit samples by the common layouts' own
// loops, which give what PutPixel gives, the rest pixel by pixel.
void PutRow(const Header& h, const Colours& c, std::span<const std::uint8_t> row, std::uint32_t width,
            std::uint8_t* out, std::size_t step) {
    const std::uint8_t* in = row.data();
    if (h.depth != 8) {
        for (std::uint32_t x = 0; x < width; ++x, out += step) PutPixel(h, c, row, x, out);
        return;
    }
    switch (h.colourType) {
    case 6:
        if (step == 4) {
            std::memcpy(out, in, static_cast<std::size_t>(width) * 4);
            return;
        }
        for (std::uint32_t x = 0; x < width; ++x, in += 4, out += step) std::memcpy(out, in, 4);
        return;
    case 2: {
        const bool keyed = c.hasKey;
        const std::uint8_t kr = static_cast<std::uint8_t>(c.key[0] & 0xFF);
        const std::uint8_t kg = static_cast<std::uint8_t>(c.key[1] & 0xFF);
        const std::uint8_t kb = static_cast<std::uint8_t>(c.key[2] & 0xFF);
        for (std::uint32_t x = 0; x < width; ++x, in += 3, out += step) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = keyed && in[0] == kr && in[1] == kg && in[2] == kb ? 0 : 255;
        }
        return;
    }
    case 3:
        for (std::uint32_t x = 0; x < width; ++x, ++in, out += step)
            std::memcpy(out, c.palette[*in].data(), 4);
        return;
    default:
        for (std::uint32_t x = 0; x < width; ++x, out += step) PutPixel(h, c, row, x, out);
        return;
    }
}

// Unfilters the rows of every pass in place and puts their pixels in place; empty, or why not.
std::string PutPixels(const Header& h, const Colours& colours, std::vector<std::uint8_t>& raw,
                      RgbaPicture& pic) {
    pic.width = static_cast<int>(h.width);
    pic.height = static_cast<int>(h.height);
    // 8-bit colour and alpha in one pass, as most large icons are: each row, unfiltered, is its pixels
    // as they are to be; moved down over the filter bytes before it, the rows become the picture where
    // they lie, with no second buffer to clear and fill.
    if (!h.interlaced && h.depth == 8 && h.colourType == 6) {
        const std::size_t rowBytes = static_cast<std::size_t>(h.width) * 4;
        const std::vector<std::uint8_t> zeros(rowBytes, 0);
        std::span<const std::uint8_t> prior = zeros;
        for (std::size_t y = 0; y < h.height; ++y) {
            const int filter = raw[y * (rowBytes + 1)];
            const std::span<std::uint8_t> row(raw.data() + y * (rowBytes + 1) + 1, rowBytes);
            if (filter == 4 && y + 1 < h.height && raw[(y + 1) * (rowBytes + 1)] == 4) {
                // Moved down, the first row of the two stays clear of the second's bytes.
                const std::span<std::uint8_t> next(raw.data() + (y + 1) * (rowBytes + 1) + 1, rowBytes);
                PaethTwoRows(row.data(), next.data(), prior.data(), rowBytes);
                std::memmove(raw.data() + y * rowBytes, row.data(), rowBytes);
                std::memmove(raw.data() + (y + 1) * rowBytes, next.data(), rowBytes);
                prior = std::span<const std::uint8_t>(raw.data() + (y + 1) * rowBytes, rowBytes);
                ++y;
                continue;
            }
            if (!Unfilter(filter, row, prior, 4))
                return "the PNG data is damaged (an unknown filter type " + std::to_string(filter) + ")";
            std::memmove(raw.data() + y * rowBytes, row.data(), rowBytes);
            prior = std::span<const std::uint8_t>(raw.data() + y * rowBytes, rowBytes);
        }
        raw.resize(rowBytes * h.height);
        pic.rgba = std::move(raw);
        return {};
    }
    pic.rgba.assign(static_cast<std::size_t>(h.width) * h.height * 4, 0);
    const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(h.depth * h.samples) / 8);
    std::size_t from = 0;
    // The row above the first of a pass; every later row has its own above it in raw, unfiltered.
    std::vector<std::uint8_t> zeros;
    for (const Pass& p : PassesOf(h)) {
        const std::uint32_t w = PassSize(h.width, p.x0, p.dx), rows = PassSize(h.height, p.y0, p.dy);
        if (w == 0 || rows == 0) continue;
        const std::size_t rowBytes = RowBytes(h, w);
        zeros.assign(rowBytes, 0);
        std::span<const std::uint8_t> prior = zeros;
        for (std::uint32_t y = 0; y < rows; ++y) {
            const int filter = raw[from];
            const std::span<std::uint8_t> row(raw.data() + from + 1, rowBytes);
            from += rowBytes + 1;
            if (!Unfilter(filter, row, prior, bpp))
                return "the PNG data is damaged (an unknown filter type " + std::to_string(filter) + ")";
            const std::size_t outY = p.y0 + static_cast<std::size_t>(y) * p.dy;
            PutRow(h, colours, row, w, pic.rgba.data() + (outY * h.width + p.x0) * 4,
                   static_cast<std::size_t>(p.dx) * 4);
            prior = row;
        }
    }
    return {};
}

using PngInflate = Inflated (*)(std::span<const std::uint8_t> stream, std::size_t limit);

DecodedPicture ReadWith(std::span<const std::uint8_t> bytes, PngInflate inflate) {
    if (!IsPng(bytes)) return Refuse("not a PNG");
    if (bytes.size() < 8 + 8 + 13 || Big32(bytes, 8) != 13 || ChunkName(bytes.subspan(12, 4)) != "IHDR")
        return Refuse("a PNG without a valid header chunk");
    Header h;
    Colours colours;
    std::vector<std::uint8_t> compressed;
    if (std::string fault = ReadChunks(bytes, h, colours, compressed); !fault.empty()) return Refuse(fault);
    const std::size_t expected = FilteredBytes(h);
    Inflated raw = inflate(compressed, expected);
    if (!raw.error.empty()) return Refuse("the PNG data is damaged (" + raw.error + ")");
    if (raw.bytes.size() < expected) return Refuse("the PNG data is cut short (not enough image data)");
    DecodedPicture result;
    if (std::string fault = PutPixels(h, colours, raw.bytes, result.picture); !fault.empty())
        return Refuse(fault);
    return result;
}

} // namespace

DecodedPicture DecodePng(std::span<const std::uint8_t> bytes) {
    return ReadWith(bytes, InflateImageData);
}

DecodedPicture ReadPngPicture(std::span<const std::uint8_t> bytes) {
    return ReadWith(bytes, InflateZlib);
}

bool PngDataHasIncompleteCode(std::span<const std::uint8_t> bytes) {
    Header h;
    Colours colours;
    std::vector<std::uint8_t> compressed;
    if (!IsPng(bytes) || !ReadChunks(bytes, h, colours, compressed).empty()) return false;
    return InflateZlib(compressed, FilteredBytes(h)).incompleteCode;
}
