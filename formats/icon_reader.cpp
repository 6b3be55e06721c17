/*
 * Reads icon and cursor files and turns one of their images into a 32 x 32 RGBA picture. The
 * directory is read first, and each entry's image data is probed for its real size, depth and
 * layout; a fault in one image is kept with its entry, while a fault in the directory rejects the
 * whole file. One entry is then chosen and decoded, either as a PNG or as a bitmap with palette,
 * colour rows and mask. Decoding uses the sizes the probe has checked without checking them again,
 * so the probe has to come first, on the same bytes.
 */
#include "formats/icon_reader.h"

#include "formats/colour_map.h"
#include "formats/number_text.h"
#include "formats/pixel_grid.h"

namespace {

constexpr std::size_t DirectoryBytes = 6;
constexpr std::size_t DirectoryEntryBytes = 16;
constexpr std::size_t InfoHeaderBytes = 40;
constexpr int LargestSide = 256;

// Builds a little-endian number from its last byte down: the bytes 10 01 (hex) give 0x0110, which
// is 272. There is no bounds check, so callers must first make sure that at + size lies within b.
std::uint32_t Little(std::span<const std::uint8_t> b, std::size_t at, std::size_t size) {
    std::uint32_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}

std::int32_t Signed32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(Little(b, at, 4));
}

// Bitmap rows are padded to a multiple of four bytes. At 1 bit per pixel, a width of 32 gives (32
// + 31) / 32 * 4 = 4 bytes and a width of 33 gives 8.
std::uint64_t RowBytes(std::uint64_t width, int bits) {
    return (width * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
}

std::string EntryName(const IconEntryInfo& e) {
    return "entry " + std::to_string(e.number);
}

// Reads what the image data says about itself and checks that it fits in the entry's bytes.
void ProbeEntry(std::span<const std::uint8_t> data, IconEntryInfo& e) {
    // A fault here only fills e.problem, so the other images of the file stay usable.
    if (IsPng(data)) {
        e.format = EntryFormat::Png;
        const PngHeader h = ReadPngHeader(data);
        if (!h.ok) {
            e.problem = EntryName(e) + " is a PNG without a valid header chunk";
            return;
        }
        // The clamp keeps a huge width or height from turning negative in an int; the limit check
        // below works on the unclamped header values, multiplied in 64 bits so that the product
        // cannot wrap.
        e.width = static_cast<int>(std::min<std::uint32_t>(h.width, 1u << 30));
        e.height = static_cast<int>(std::min<std::uint32_t>(h.height, 1u << 30));
        e.bitCount = h.bitsPerPixel;
        if (static_cast<std::uint64_t>(h.width) * h.height > PngPixelLimit || h.width == 0 || h.height == 0)
            e.problem = EntryName(e) + " is a PNG of " + NumberWithCommas(h.width) + " x " +
                        NumberWithCommas(h.height) + ": not a picture this reader takes";
        return;
    }
    // The fixed-offset reads below reach up to byte 35, so the 40 bytes must be known to exist
    // first.
    if (data.size() < InfoHeaderBytes) {
        e.problem = EntryName(e) + " holds " + NumberWithCommas(data.size()) +
                    " bytes: too few for a bitmap's 40-byte info header";
        return;
    }
    const std::uint32_t headerSize = Little(data, 0, 4);
    const std::int32_t width = Signed32(data, 4);
    const std::int32_t height = Signed32(data, 8);
    const std::uint32_t bits = Little(data, 14, 2);
    const std::uint32_t compression = Little(data, 16, 4);
    const std::uint32_t coloursUsed = Little(data, 32, 4);
    e.bitCount = static_cast<int>(bits);
    auto fail = [&e](std::string what) { e.problem = EntryName(e) + ": " + std::move(what); };
    if (headerSize < InfoHeaderBytes || headerSize > data.size())
        return fail("info header size is " + NumberWithCommas(headerSize) +
                    ", expected 40 or more within the entry's " + NumberWithCommas(data.size()) + " bytes");
    if (width <= 0 || width > LargestSide)
        return fail("bitmap width is " + std::to_string(width) + ", expected 1 to 256");
    // The height counts the colour bitmap and the mask together.
    if (height <= 0 || height > 2 * LargestSide || height % 2 != 0)
        return fail("bitmap height is " + std::to_string(height) +
                    ", expected twice the picture's, 2 to 512");
    // Stored before the remaining checks, so an entry that fails one of them still has its true
    // size for the choice of entry and for messages.
    e.width = width;
    e.height = height / 2;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return fail("bits per pixel is " + std::to_string(bits) + ", expected 1, 4, 8, 24 or 32");
    if (compression != 0)
        return fail("compression is " + std::to_string(compression) + ", expected 0 (none)");
    const std::uint32_t fullPalette = bits <= 8 ? 1u << bits : 0;
    if (bits <= 8 && coloursUsed > fullPalette)
        return fail("colours used is " + NumberWithCommas(coloursUsed) + ", more than " +
                    std::to_string(bits) + "-bit pixels can name (" + std::to_string(fullPalette) + ")");
    if (bits > 8 && coloursUsed > 256)
        return fail("colours used is " + NumberWithCommas(coloursUsed) + ", expected at most 256");
    // A count of 0 stands for the full palette at up to 8 bits: a 4-bit image then has 16 colours.
    // At 24 or 32 bits, 0 means no palette, and one that is present only moves the start of the
    // pixels.
    e.paletteSize = static_cast<int>(bits <= 8 && coloursUsed == 0 ? fullPalette : coloursUsed);
    const std::uint64_t colourBytes = RowBytes(e.width, e.bitCount) * e.height;
    const std::uint64_t maskBytes = RowBytes(e.width, 1) * e.height;
    const std::uint64_t start = headerSize + 4ull * e.paletteSize;
    // For a 32 x 32 image at 4 bits with a 40-byte header: 40 + 64 for the palette + 512 for
    // colours + 128 for the mask = 744 bytes. Data beyond that is allowed and ignored.
    const std::uint64_t needed = start + colourBytes + maskBytes;
    if (data.size() >= needed) return;
    // A 32-bit bitmap's alpha says what the mask would; some writers leave the mask out.
    if (bits == 32 && data.size() >= start + colourBytes) {
        // The decoder must see this flag, since it would otherwise take a mask from beyond the end
        // of the data.
        e.hasMask = false;
        return;
    }
    fail("holds " + NumberWithCommas(data.size()) + " bytes, but a " + std::to_string(e.width) + " x " +
         std::to_string(e.height) + " " + std::to_string(bits) + "-bit bitmap with " +
         std::to_string(e.paletteSize) + " palette colours and its mask takes " + NumberWithCommas(needed));
}

// The entry to convert: the 32 x 32 one with the most colours, or with fit the largest of any size.
const IconEntryInfo* ChooseEntry(const IconDirectory& dir, bool fit, std::string& error) {
    // The first pass looks only at 32 x 32 entries. A readable one wins even when fit is set, and
    // on equal bit counts the earlier entry is kept.
    const IconEntryInfo* best = nullptr;
    const IconEntryInfo* broken = nullptr;
    for (const auto& e : dir.entries) {
        // An entry that cannot be read counts by the size its directory line gives.
        const bool listed32 = !e.problem.empty() && e.listedWidth == GridSize && e.listedHeight == GridSize;
        if ((e.width != GridSize || e.height != GridSize) && !listed32) continue;
        if (!e.problem.empty()) {
            if (!broken) broken = &e;
            continue;
        }
        if (!best || e.bitCount > best->bitCount) best = &e;
    }
    if (best) return best;
    // An unreadable 32 x 32 entry is reported before fit is considered, so its fault is not hidden
    // by silently scaling another image.
    if (broken) {
        error = broken->problem;
        return nullptr;
    }
    // The second pass lists every entry for the error message and, along the way, finds the
    // readable one with the largest area, with the higher bit count deciding a tie.
    std::string holds;
    for (const auto& e : dir.entries) {
        if (!holds.empty()) holds += " and ";
        holds += DescribeEntry(e);
        if (!e.problem.empty()) continue;
        const long area = static_cast<long>(e.width) * e.height;
        // With -1 as the area to beat, the first readable entry is always taken, and best is not
        // dereferenced while null.
        const long bestArea = best ? static_cast<long>(best->width) * best->height : -1;
        if (area > bestArea || (area == bestArea && e.bitCount > best->bitCount)) best = &e;
    }
    if (fit && best) return best;
    if (fit) {
        // Reached only when every entry has a problem, so the first one's text is not empty. The
        // list itself has at least one entry, because a directory with a count of 0 was rejected
        // earlier.
        error = dir.entries.front().problem;
        return nullptr;
    }
    error = "has " + holds + "; no 32 x 32 image; --fit scales the largest";
    return nullptr;
}

} // namespace

std::string DescribeEntry(const IconEntryInfo& e) {
    return std::to_string(e.width) + " x " + std::to_string(e.height) + " " + std::to_string(e.bitCount) +
           "-bit" + (e.format == EntryFormat::Png ? " PNG" : "");
}

// On success each image count in the header has its entry, though some may carry a problem; on
// failure error is set and entries is empty.
IconDirectory ReadIconDirectory(std::span<const std::uint8_t> bytes) {
    IconDirectory dir;
    if (bytes.size() < DirectoryBytes) {
        dir.error =
            "the file has " + NumberWithCommas(bytes.size()) + " bytes: too few for an icon directory (6)";
        return dir;
    }
    const std::uint32_t reserved = Little(bytes, 0, 2);
    const std::uint32_t type = Little(bytes, 2, 2);
    const std::uint32_t count = Little(bytes, 4, 2);
    if (reserved != 0 || (type != 1 && type != 2)) {
        dir.error = "not an icon or cursor: reserved word " + std::to_string(reserved) + " and type " +
                    std::to_string(type) + ", expected 0 and 1 or 2";
        return dir;
    }
    dir.isCursor = type == 2;
    if (count == 0) {
        dir.error = "number of images (offset 4) is 0: the file holds no picture";
        return dir;
    }
    // Three images, for example, take 6 + 3 * 16 = 54 bytes, and no image data may begin before
    // that offset.
    const std::uint64_t tableEnd = DirectoryBytes + DirectoryEntryBytes * count;
    if (tableEnd > bytes.size()) {
        dir.error = "number of images (offset 4) is " + NumberWithCommas(count) + ", whose directory takes " +
                    NumberWithCommas(tableEnd) + " bytes, but the file ends at " +
                    NumberWithCommas(bytes.size());
        return dir;
    }
    dir.entries.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = DirectoryBytes + DirectoryEntryBytes * i;
        IconEntryInfo& e = dir.entries[i];
        e.number = static_cast<int>(i + 1);
        // One byte cannot hold 256, so a side of 256 is stored as 0.
        e.listedWidth = bytes[at] == 0 ? LargestSide : bytes[at];
        e.listedHeight = bytes[at + 1] == 0 ? LargestSide : bytes[at + 1];
        e.bytes = Little(bytes, at + 8, 4);
        e.offset = Little(bytes, at + 12, 4);
        // Added in 64 bits: two large 32-bit values could wrap to a small end and pass the check
        // below, and the subspan would then reach outside the file.
        const std::uint64_t end = static_cast<std::uint64_t>(e.offset) + e.bytes;
        if (e.offset < tableEnd || end > bytes.size()) {
            dir.error =
                EntryName(e) + " says " + NumberWithCommas(e.bytes) + " bytes at offset " +
                NumberWithCommas(e.offset) +
                (e.offset < tableEnd ? ", inside the directory, which ends at " + NumberWithCommas(tableEnd)
                                     : ", but the file ends at " + NumberWithCommas(bytes.size()));
            // Drops the entries already probed, so a caller never sees a partly read directory.
            dir.entries.clear();
            return dir;
        }
        ProbeEntry(bytes.subspan(e.offset, e.bytes), e);
    }
    return dir;
}

// Expects an entry that ReadIconDirectory filled in from these same bytes. An entry with a problem
// is refused at once, because its offsets and sizes may not fit the data.
DecodedPicture DecodeIconEntry(std::span<const std::uint8_t> bytes, const IconEntryInfo& e) {
    DecodedPicture result;
    if (!e.problem.empty()) {
        result.error = e.problem;
        return result;
    }
    const auto data = bytes.subspan(e.offset, e.bytes);
    if (e.format == EntryFormat::Png) {
        result = DecodePng(data);
        if (!result.error.empty()) result.error = EntryName(e) + ": " + result.error;
        return result;
    }
    const std::uint32_t headerSize = Little(data, 0, 4);
    // Each palette colour takes four bytes, of which the decoder uses the first three, stored as
    // blue, green, red.
    const auto palette = data.subspan(headerSize, 4u * static_cast<std::size_t>(e.paletteSize));
    const std::size_t colourRow = RowBytes(e.width, e.bitCount);
    const std::size_t maskRow = RowBytes(e.width, 1);
    const auto colours = data.subspan(palette.size() + headerSize, colourRow * e.height);
    const std::size_t maskStart = headerSize + palette.size() + colours.size();
    const auto mask =
        e.hasMask ? data.subspan(maskStart, maskRow * e.height) : std::span<const std::uint8_t>{};
    RgbaPicture& p = result.picture;
    p.width = e.width;
    p.height = e.height;
    // Starting from zeros matters: pixels whose index has no palette colour are left as they are
    // and so come out black.
    p.rgba.assign(static_cast<std::size_t>(e.width) * e.height * 4, 0);
    // Gathered over all the pixels, which is why the mask is applied in a second pass and not
    // while the colours are read.
    bool anyAlpha = false;
    for (int row = 0; row < e.height; ++row) { // rows are stored from the bottom up
        const auto src = colours.subspan(row * colourRow, colourRow);
        // Stored row 0 is the bottom of the picture, so with a height of 32 it lands in output row
        // 31.
        std::uint8_t* out = p.rgba.data() + static_cast<std::size_t>(e.height - 1 - row) * e.width * 4;
        for (int x = 0; x < e.width; ++x, out += 4) {
            if (e.bitCount >= 24) {
                const std::size_t at = static_cast<std::size_t>(x) * (e.bitCount / 8);
                out[0] = src[at + 2];
                out[1] = src[at + 1];
                out[2] = src[at];
                out[3] = e.bitCount == 32 ? src[at + 3] : 255;
                anyAlpha = anyAlpha || out[3] != 0;
                continue;
            }
            // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 starts at
            // bit 12, so it is in byte 1 with shift 8 - 4 - 4 = 0: the low half of that byte.
            const std::size_t bit = static_cast<std::size_t>(x) * e.bitCount;
            const int shift = 8 - e.bitCount - static_cast<int>(bit % 8);
            const std::size_t index = (src[bit / 8] >> shift) & ((1u << e.bitCount) - 1);
            // An index past the palette that is there is drawn black.
            if (index < static_cast<std::size_t>(e.paletteSize)) {
                out[0] = palette[4 * index + 2];
                out[1] = palette[4 * index + 1];
                out[2] = palette[4 * index];
            }
            out[3] = 255;
        }
    }
    // A 32-bit bitmap whose alpha is all 0 predates alpha: its mask decides, as for the others.
    const bool useMask = e.bitCount != 32 || !anyAlpha;
    for (int row = 0; row < e.height; ++row) {
        std::uint8_t* out = p.rgba.data() + static_cast<std::size_t>(e.height - 1 - row) * e.width * 4;
        for (int x = 0; x < e.width; ++x, out += 4) {
            if (!useMask) continue;
            // A set mask bit makes the pixel transparent; x = 10 is read from byte 1, bit 5.
            // Without a mask every pixel becomes opaque, which keeps a 32-bit image with all-zero
            // alpha and no mask from vanishing.
            const bool transparent = e.hasMask && (mask[row * maskRow + x / 8] >> (7 - x % 8) & 1) != 0;
            out[3] = transparent ? 0 : 255;
        }
    }
    return result;
}

IconPicture ReadIconPicture(std::span<const std::uint8_t> bytes, bool fit) {
    IconPicture result;
    const IconDirectory dir = ReadIconDirectory(bytes);
    // Copied before the error check, so the caller learns that the file is a cursor even when its
    // entries could not be read.
    result.isCursor = dir.isCursor;
    if (!dir.error.empty()) {
        result.error = dir.error;
        return result;
    }
    const IconEntryInfo* entry = ChooseEntry(dir, fit, result.error);
    if (!entry) return result;
    DecodedPicture pixels = DecodeIconEntry(bytes, *entry);
    if (!pixels.error.empty()) {
        result.error = pixels.error;
        return result;
    }
    // A picture that already has the right size is moved through unchanged, keeping its pixels and
    // alpha exactly as decoded; other sizes are averaged down or up to 32 x 32.
    result.picture = pixels.picture.width == GridSize && pixels.picture.height == GridSize
                         ? std::move(pixels.picture)
                         : ScaleByArea(pixels.picture, GridSize, GridSize);
    return result;
}
