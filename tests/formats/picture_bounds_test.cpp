// The bounds of the image file and of the PNG reader, each at its edge: the value just inside is read,
// the value just outside is refused with its own reason (the icon reader's are in
// icon_reader_bounds_test.cpp). The image file's sizes are worked out by hand: two size words, then 32
// rows of four plane rows of 4 bytes, 4 + 32 * 16 = 516 bytes, and two trailing bytes.
#include "formats/image_buffer.h"
#include "formats/png_reader.h"
#include "png_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace png_files;

// The pattern (x + 3 * y) % 16 puts all 16 colours in each row, twice over, and starts each row
// three colours on from the row above, so neighbouring rows differ: row 0 starts at 0, row 1 at 3,
// row 6 at 18 % 16 = 2.
Bytes ImageFile() {
    PixelGrid grid{};
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) grid[y][x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
    return PackImageFile(grid);
}

// Overwrites the two size words, low byte first, in its own copy, so the caller's bytes stay as
// they were. Each word holds the side less one: 31 means 32 pixels. The buffer must already have
// at least 4 bytes, and its length is not adjusted to the new size.
Bytes Words(Bytes b, unsigned widthWord, unsigned heightWord) {
    b[0] = static_cast<std::uint8_t>(widthWord), b[1] = static_cast<std::uint8_t>(widthWord >> 8);
    b[2] = static_cast<std::uint8_t>(heightWord), b[3] = static_cast<std::uint8_t>(heightWord >> 8);
    return b;
}

// Works on a copy. A size past the end would pad with zero bytes instead of cutting.
Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

TEST(PictureBounds, TheImageFileAtEachEdge) {
    const Bytes file = ImageFile();
    // The cases below cut at fixed offsets, so they mean what their names say only if the full
    // file has this length.
    ASSERT_EQ(file.size(), 518u);
    const struct {
        const char* name;
        Bytes bytes;
        std::string fault; // empty: read, the grid of file
    } cases[] = {
        {"the data's 516 bytes without the trailing two", Cut(file, 516), ""},
        {"one byte short of the data", Cut(file, 515),
         "too short for its size words: 32 x 32 needs 516 bytes, the file has 515"},
        {"one byte more",
         [&] {
             Bytes b = file;
             b.push_back(9);
             return b;
         }(),
         ""},
        {"the size words alone", Cut(file, 4),
         "too short for its size words: 32 x 32 needs 516 bytes, the file has 4"},
        {"one byte short of the size words", Cut(file, 3),
         "too short for its size words: 3 bytes, the two size words alone take 4"},
        {"a width word of 30", Words(file, 30, 31), "not 32 x 32: its size words give 31 x 32"},
        {"a width word of 32", Words(file, 32, 31), "not 32 x 32: its size words give 33 x 32"},
        {"a height word of 30", Words(file, 31, 30), "not 32 x 32: its size words give 32 x 31"},
        {"a height word of 32", Words(file, 31, 32), "not 32 x 32: its size words give 32 x 33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageFileFault(c.bytes), c.fault);
        // The reader and the fault text must agree: a grid comes back exactly when the fault is
        // empty.
        const auto grid = UnpackImageFile(c.bytes);
        ASSERT_EQ(grid.has_value(), c.fault.empty());
        if (grid) {
            // Compared with the grid of the uncut file, so the two trailing bytes, and one more
            // after them, must have no effect on the pixels.
            EXPECT_EQ(*grid, UnpackImageFile(file));
        }
    }
}

// A picture buffer of another size: a row of 8 pixels takes one byte a plane, of 9 two; the data must
// all be there.
TEST(PictureBounds, APictureBufferAtItsRowWidthAndLength) {
    const Bytes eight = PackImageBuffer(Bytes(8 * 3, 5), 8, 3); // 4 + 3 * 4 * 1 = 16 bytes and 2
    ASSERT_EQ(eight.size(), 18u);
    // The 16 bytes of data are enough without the trailing two, as with the image file.
    EXPECT_TRUE(UnpackImageBuffer(Cut(eight, 16)).has_value());
    EXPECT_FALSE(UnpackImageBuffer(Cut(eight, 15)).has_value());
    // Only the words change: the buffer still has 18 bytes, fewer than the 28 that the new size
    // needs, so it is refused until it is lengthened.
    const Bytes nine = Words(eight, 8, 2); // 9 wide: 4 + 3 * 4 * 2 = 28 bytes
    EXPECT_FALSE(UnpackImageBuffer(nine).has_value());
    Bytes longer = nine;
    longer.resize(28);
    const auto read = UnpackImageBuffer(longer);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, 9);
    EXPECT_EQ(read->height, 3);
    EXPECT_FALSE(UnpackImageBuffer(Cut(longer, 27)).has_value());
}

// Rows of zeros for a width x height picture at bits a pixel, unfiltered.
Bytes ZeroRows(std::uint32_t width, std::uint32_t height, int bits) {
    // Each row is a filter byte and its pixels rounded up to whole bytes: 4096 pixels at 1 bit
    // take 1 + 512 bytes, 4097 take 1 + 513. The operands are widened first so that the products
    // are worked out in size_t.
    return Bytes(static_cast<std::size_t>(height) * (1 + (static_cast<std::size_t>(width) * bits + 7) / 8),
                 0);
}

Chunk Palette(int entries) {
    Bytes d;
    // The red value is the entry's index, so entries 0 and 1 differ; it wraps to 0 at the 257th
    // entry. No entries give a chunk with no data.
    for (int i = 0; i < entries; ++i) d.insert(d.end(), {static_cast<std::uint8_t>(i), 9, 9});
    return {"PLTE", d};
}

// A 2 x 1 picture whose pixels are palette entries 0 and 1.
Bytes PaletteFile(int entries, const Bytes& alphas) {
    // The order matters: PNG wants the palette before its alpha table, and both before the image
    // data. Empty alphas leave the tRNS chunk out altogether.
    std::vector<Chunk> chunks = {Header(2, 1, 8, 3), Palette(entries)};
    if (!alphas.empty()) chunks.push_back({"tRNS", alphas});
    // A filter byte of 0, then the indices 0 and 1, one byte each at 8 bits.
    chunks.push_back({"IDAT", Zlib({0, 0, 1})});
    return PngFile(chunks);
}

TEST(PictureBounds, ThePngReaderAtEachEdge) {
    // The text chunk stands before the image data, so a reader has to get past its length to reach
    // the pixels.
    const Bytes text = PngFile({Header(1, 1, 8, 0), {"tEXt", {'a', 0, 'b'}}, {"IDAT", Zlib({0, 5})}});
    const auto withLength = [&text](std::uint32_t length) {
        Bytes b = text;
        // The text chunk's length starts at byte 33: 8 bytes of signature, then the header chunk's
        // 25 (length 4, type 4, data 13, CRC 4). It is written high byte first, as PNG stores it.
        for (int k = 0; k < 4; ++k) b[33 + k] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
        return b;
    };
    const struct {
        const char* name;
        Bytes png;
        const char* reason; // nullptr: read
        int width = 0;      // of what is read
        // Stays at 255, opaque, unless a case gives its own; looked at only for pictures two
        // pixels wide.
        std::uint8_t secondAlpha = 255;
    } cases[] = {
        {"4096 x 4096 pixels, the most",
         PngFile({Header(4096, 4096, 1, 0), {"IDAT", Zlib(ZeroRows(4096, 4096, 1))}}), nullptr, 4096},
        {"4097 x 4096 pixels", PngFile({Header(4097, 4096, 1, 0), {"IDAT", Zlib(ZeroRows(4097, 4096, 1))}}),
         "a PNG of 4097 x 4096 pixels: more than this reader takes"},
        {"a side of 2^31 - 1", PngFile({Header(0x7FFFFFFF, 1, 1, 0), {"IDAT", Zlib({0})}}),
         "a PNG of 2147483647 x 1 pixels: more than this reader takes"},
        {"a side of 2^31", PngFile({Header(0x80000000u, 1, 1, 0), {"IDAT", Zlib({0})}}),
         "not a valid PNG (a width or height of 2147483648)"},
        {"a chunk length of 2^31 - 1", withLength(0x7FFFFFFF),
         "the PNG data is cut short (a chunk is missing its end)"},
        {"a chunk length of 2^31", withLength(0x80000000u),
         "the PNG data is damaged (a chunk length too large)"},
        {"a palette of 256 entries", PaletteFile(256, {}), nullptr, 2},
        {"a palette of 257 entries", PaletteFile(257, {}), "not a valid PNG (a palette of the wrong length)"},
        {"a palette of no entries", PaletteFile(0, {}), "not a valid PNG (an empty palette)"},
        {"as many alphas as palette entries", PaletteFile(2, {255, 40}), nullptr, 2, 40},
        {"one alpha more than the palette's entries", PaletteFile(2, {255, 40, 7}), nullptr, 2, 255},
        {"a palette at 8 bits", PngFile({Header(1, 1, 8, 3), Palette(1), {"IDAT", Zlib({0, 0})}}), nullptr,
         1},
        {"a palette at 16 bits", PngFile({Header(1, 1, 16, 3), Palette(1), {"IDAT", Zlib({0, 0, 0})}}),
         "not a valid PNG (colour type 3 at 16 bits)"},
        {"a header chunk of 13 bytes", PngFile({Header(1, 1, 8, 0), {"IDAT", Zlib({0, 5})}}), nullptr, 1},
        {"a header chunk of 14 bytes",
         [] {
             Chunk header = Header(1, 1, 8, 0);
             header.data.push_back(0);
             return PngFile({header, {"IDAT", Zlib({0, 5})}});
         }(),
         "a PNG without a valid header chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture native = DecodePng(c.png), page = ReadPngPicture(c.png);
        // Checked before the reason, so a refusal has to be worded the same by both readers, and
        // the check against the table then holds for both.
        EXPECT_EQ(native.error, page.error);
        if (c.reason) {
            EXPECT_EQ(native.error, c.reason);
            // A refused file has no picture to compare.
            continue;
        }
        ASSERT_EQ(native.error, "");
        EXPECT_EQ(native.picture.width, c.width);
        EXPECT_EQ(native.picture.rgba, page.picture.rgba);
        // Only the PaletteFile cases are two pixels wide, and their second pixel is palette entry
        // 1. Alphas {255, 40} give it 40; {255, 40, 7} are one too many for two entries, the table
        // is passed over and it stays 255.
        if (c.width == 2) {
            EXPECT_EQ(PixelAt(native, 1, 0).a, c.secondAlpha);
        }
    }
}

} // namespace
