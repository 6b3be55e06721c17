// PNG files put together chunk by chunk, and zlib streams bit by bit, to show the reader's rules on
// cases an encoder seldom makes: a transparency key with bits above the sample depth, a full-length
// palette alpha table, a split run of image data, and deflate streams that break a rule of their own.
#include "formats/png_reader.h"
#include "png_files.h"
#include "png_reference.h"
#include "test_system.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace png_files;

// One row of two pixels, each file's tRNS with bits set above the sample depth, which the key ignores:
// the second pixel is the key, the first is not.
TEST(PngChunks, AKeyIsComparedAtTheSampleDepth) {
    const struct {
        const char* name;
        Chunk header;
        Bytes row; // filter byte first
        Bytes key;
        Pixel first, second;
    } cases[] = {
        // 1-bit grey 0 and 1; key 0x0101 is 1 at one bit.
        {"grey1", Header(2, 1, 1, 0), {0, 0b0100'0000}, {0x01, 0x01}, {0, 0, 0, 255}, {255, 255, 255, 0}},
        // 4-bit grey 3 and 5 (0x33, 0x55 at eight bits); key 0x00F5 is 5 at four bits.
        {"grey4",
         Header(2, 1, 4, 0),
         {0, 0x35},
         {0x00, 0xF5},
         {0x33, 0x33, 0x33, 255},
         {0x55, 0x55, 0x55, 0}},
        // 8-bit grey 7 and 9; key 0x0109 is 9 at eight bits.
        {"grey8", Header(2, 1, 8, 0), {0, 7, 9}, {0x01, 0x09}, {7, 7, 7, 255}, {9, 9, 9, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture png =
            ReadPngPicture(PngFile({c.header, {"tRNS", c.key}, {"IDAT", Zlib(c.row)}}));
        ASSERT_EQ(png.error, "");
        const Pixel first = PixelAt(png, 0, 0), second = PixelAt(png, 1, 0);
        EXPECT_EQ((Bytes{first.r, first.g, first.b, first.a}),
                  (Bytes{c.first.r, c.first.g, c.first.b, c.first.a}));
        EXPECT_EQ((Bytes{second.r, second.g, second.b, second.a}),
                  (Bytes{c.second.r, c.second.g, c.second.b, c.second.a}));
    }
}

// A palette's alpha table may be as long as the palette, and as long as it is it counts; one entry
// longer is no table for that palette and leaves every entry opaque.
TEST(PngChunks, APaletteAlphaTableAsLongAsThePaletteCounts) {
    const Chunk palette{"PLTE", {10, 20, 30, 40, 50, 60}};
    const Bytes row{0, 0b0100'0000}; // 1-bit indices 0 and 1
    const struct {
        const char* name;
        Bytes alphas;
        std::uint8_t first, second;
    } cases[] = {
        {"one alpha", {0}, 0, 255},
        {"as many alphas as colours", {0, 128}, 0, 128},
        {"more alphas than colours", {0, 128, 7}, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture png =
            ReadPngPicture(PngFile({Header(2, 1, 1, 3), palette, {"tRNS", c.alphas}, {"IDAT", Zlib(row)}}));
        ASSERT_EQ(png.error, "");
        const Pixel first = PixelAt(png, 0, 0), second = PixelAt(png, 1, 0);
        EXPECT_EQ((Bytes{first.r, first.g, first.b, first.a}), (Bytes{10, 20, 30, c.first}));
        EXPECT_EQ((Bytes{second.r, second.g, second.b, second.a}), (Bytes{40, 50, 60, c.second}));
    }
}

// Interlace methods are 0 (none) and 1 (Adam7); any other is a file this reader cannot place.
TEST(PngChunks, AnInterlaceMethodPastAdam7IsRefused) {
    const Bytes row{0, 200};
    for (const int method : {2, 3, 255}) {
        const DecodedPicture png = ReadPngPicture(PngFile({Header(1, 1, 8, 0, method), {"IDAT", Zlib(row)}}));
        EXPECT_NE(png.error.find("unknown interlace method"), std::string::npos)
            << method << ": " << png.error;
    }
    EXPECT_EQ(ReadPngPicture(PngFile({Header(1, 1, 8, 0, 1), {"IDAT", Zlib(row)}})).error, "");
}

// The image data is one run of IDAT chunks: split there, the stream is whole; split by another chunk,
// the second run is no part of the picture and the first is cut short.
TEST(PngChunks, ImageDataAfterAnotherChunkIsNoPartOfThePicture) {
    const Bytes rows{0, 1, 2, 3, 0, 4, 5, 6};
    const Bytes z = Zlib(rows);
    const Bytes head(z.begin(), z.begin() + 4), rest(z.begin() + 4, z.end());
    const Chunk header = Header(3, 2, 8, 0);
    const DecodedPicture together = ReadPngPicture(PngFile({header, {"IDAT", head}, {"IDAT", rest}}));
    ASSERT_EQ(together.error, "");
    EXPECT_EQ(PixelAt(together, 2, 1).g, 6);
    const DecodedPicture split =
        ReadPngPicture(PngFile({header, {"IDAT", head}, {"tEXt", {'a', 0, 'b'}}, {"IDAT", rest}}));
    EXPECT_NE(split.error.find("cut short"), std::string::npos) << split.error;
    EXPECT_TRUE(split.picture.rgba.empty());
}

// Past the run of image data libpng heeds only a second header and the end, so a file reads natively
// whatever stands there, and the page's reader takes it as well; before the header nothing may stand.
TEST(PngChunks, PastThePicturesDataOnlyASecondHeaderCounts) {
    const Chunk header = Header(3, 1, 8, 3), palette{"PLTE", Bytes(9 * 3, 0)};
    Bytes colours(9 * 3);
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint8_t>(i * 9);
    const Chunk realPalette{"PLTE", colours}, data{"IDAT", Zlib({0, 1, 2, 3})};
    const DecodedPicture plain = ReadPngPicture(PngFile({header, realPalette, data}));
    ASSERT_EQ(plain.error, "");
    const struct {
        const char* name;
        std::vector<Chunk> chunks;
        bool read;
    } cases[] = {
        {"an unknown critical chunk after the data", {header, realPalette, data, {"ABCD", {1}}}, true},
        {"a second palette after the data", {header, realPalette, data, palette}, true},
        {"a transparency table after the data", {header, realPalette, data, {"tRNS", {0, 0, 0}}}, true},
        {"a second run of data", {header, realPalette, data, {"tEXt", {'a', 0}}, {"IDAT", {1, 2}}}, true},
        {"a second header after the data", {header, realPalette, data, header}, false},
        {"a second palette before the data", {header, realPalette, palette, data}, false},
        {"an unknown critical chunk before the data", {header, realPalette, {"ABCD", {1}}, data}, false},
        {"an unknown ancillary chunk before the header", {{"prVt", {}}, header, realPalette, data}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes png = PngFile(c.chunks);
        const DecodedPicture ours = ReadPngPicture(png), native = DecodePng(png);
        EXPECT_EQ(ours.error.empty(), c.read) << ours.error;
        EXPECT_EQ(ReferenceDecodePng(png).error.empty(), c.read);
        EXPECT_EQ(native.error.empty(), c.read) << native.error;
        if (c.read) {
            EXPECT_EQ(ours.picture.rgba, plain.picture.rgba);
            EXPECT_EQ(native.picture.rgba, plain.picture.rgba);
        }
    }
}

// Once the rows are out, libpng reads the zlib data no further than the IDAT chunk it is in: a check
// value split over two chunks, damaged or cut in the second, goes unseen by it. Ours checks the whole
// run, and so does the reference it is compared with.
TEST(PngChunks, ACheckValueSplitOverTwoChunksIsCheckedWhole) {
    const Bytes z = Zlib({0, 5, 6, 7});
    const Chunk header = Header(3, 1, 8, 0);
    const Bytes head(z.begin(), z.end() - 2), tail(z.end() - 2, z.end());
    const DecodedPicture whole = ReadPngPicture(PngFile({header, {"IDAT", head}, {"IDAT", tail}}));
    ASSERT_EQ(whole.error, "");
    EXPECT_EQ(PixelAt(whole, 2, 0).r, 7);
    Bytes damaged = tail;
    damaged.back() ^= 1;
    for (const Bytes& last : {damaged, Bytes(tail.begin(), tail.end() - 1)}) {
        const Bytes png = PngFile({header, {"IDAT", head}, {"IDAT", last}});
        EXPECT_NE(ReadPngPicture(png).error.find("damaged"), std::string::npos) << last.size();
        EXPECT_NE(ReferenceDecodePng(png).error, "");
    }
}

// A few bytes that claim far more than they hold are refused as cut short without the room they claim:
// a chunk's length, almost 2 GB, past the end of the file, and a header's size, which would be the
// picture's room, 128 MB for 4096 x 4096 pixels of 16-bit colour. libpng makes room for a chunk as long
// as its length says, and clears it, before it reads the chunk: the reference is held to that too.
TEST(PngChunks, AFileThatClaimsMoreThanItHoldsTakesNoRoomForIt) {
    Bytes text = PngFile({Header(3, 1, 8, 0), {"tEXt", {'a', 0, 'b'}}, {"IDAT", Zlib({0, 1, 2, 3})}});
    text[8 + 25] = 0x7F;
    const Bytes rows(40 * (1 + 4096 * 8), 0);
    const Bytes large = PngFile({Header(4096, 4096, 16, 6), {"IDAT", Zlib(rows)}});
    for (const auto& [png, reason] : {std::pair{text, "cut short (a chunk is missing its end)"},
                                      std::pair{large, "not enough image data"}}) {
        SCOPED_TRACE(reason);
        for (const DecodedPicture& read : {DecodePng(png), ReadPngPicture(png)})
            EXPECT_NE(read.error.find(reason), std::string::npos) << read.error;
    }
    EXPECT_NE(ReferenceDecodePng(text).error.find("read beyond end of data"), std::string::npos);
    EXPECT_NE(ReferenceDecodePng(large).error.find("Not enough image data"), std::string::npos);
    EXPECT_LT(testing_support::PeakMemoryKilobytes(), 96 * 1024) << "kilobytes at the most";
}

// Zeros stored at deflate's most, a thousand bytes and more of rows for each byte of the file, beside
// a text chunk with a wrong CRC, which is passed over: the file is read, however little of it there is
// for its rows; natively zlib leaves it to the inflate that grows as it goes, which gives the same.
TEST(PngChunks, APictureStoredAtDeflatesMostIsRead) {
    const Bytes rows(2048 * (1 + 2048), 0);
    Bytes png = PngFile({Header(2048, 2048, 8, 0), {"tEXt", {'a', 0, 'b'}}, {"IDAT", Zlib(rows)}});
    png[8 + 25 + 8] ^= 1;
    ASSERT_GT(rows.size() / png.size(), 1000u);
    ASSERT_EQ(ReferenceDecodePng(png).error, "");
    for (const DecodedPicture& read : {DecodePng(png), ReadPngPicture(png)}) {
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.picture.width, 2048);
        EXPECT_EQ(PixelAt(read, 2047, 2047).a, 255);
    }
}

// A 1 x 1 grey picture whose zlib stream is the header given and then the deflate bits.
DecodedPicture ReadStream(std::uint8_t cmf, std::uint8_t flags, const Bytes& deflate) {
    Bytes z{cmf, flags};
    z.insert(z.end(), deflate.begin(), deflate.end());
    z.insert(z.end(), 8, 0); // room for the check value: the fault must be the bits', not the end's
    return ReadPngPicture(PngFile({Header(1, 1, 8, 0), {"IDAT", z}}));
}

// A dynamic block's header, HLIT 257 and HDIST 1, and the code length code lengths in their order.
BitWriter DynamicBlock(const std::vector<unsigned>& lengthLengths) {
    BitWriter w;
    w.Put(1, 1); // the last block
    w.Put(2, 2); // dynamic codes
    w.Put(0, 5);
    w.Put(0, 5);
    w.Put(static_cast<unsigned>(lengthLengths.size() - 4), 4);
    for (const unsigned len : lengthLengths) w.Put(len, 3);
    return w;
}

TEST(PngChunks, DeflateStreamsThatBreakTheirOwnRulesAreRefused) {
    // Three code length codes of one bit: one more than one bit can tell apart.
    const BitWriter oversubscribed = DynamicBlock({1, 1, 1, 0});
    // Literals 0 and 1 of one bit fill the code; the end of block of 15 bits is one pattern too many,
    // seen only at the longest length. Code length codes: 18 of one bit (0), 1 and 15 of two (10, 11).
    BitWriter longest = DynamicBlock({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2});
    const auto code = [&longest](unsigned first, unsigned second) {
        longest.Put(first, 1), longest.Put(second, 1);
    };
    code(1, 0), code(1, 0);                 // literals 0 and 1: length 1
    longest.Put(0, 1), longest.Put(127, 7); // 138 zeros
    longest.Put(0, 1), longest.Put(105, 7); // 116 zeros: literals 2 to 255
    code(1, 1);                             // the end of block: length 15
    code(1, 0);                             // the one distance: length 1
    // Codes for symbols 18 (then 1 bit) and 1 (0) in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2
    // 14 1; literals 0 and 1 of length 1 and every other length 0, the end of block among them.
    BitWriter noEnd = DynamicBlock({0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    noEnd.Put(0, 1);                    // length 1 (literal 0)
    noEnd.Put(0, 1);                    // length 1 (literal 1)
    noEnd.Put(1, 1), noEnd.Put(127, 7); // 138 zeros
    noEnd.Put(1, 1), noEnd.Put(107, 7); // 118 zeros: 258 lengths in all
    const struct {
        const char* name;
        std::uint8_t cmf, flags;
        Bytes deflate;
        const char* reason;
    } cases[] = {
        {"an over-subscribed code", 0x78, 0x01, oversubscribed.bytes, "invalid code lengths set"},
        {"over-subscribed at 15 bits", 0x78, 0x01, longest.bytes, "invalid literal/lengths set"},
        {"no end of block", 0x78, 0x01, noEnd.bytes, "invalid code -- missing end-of-block"},
        // A window of 64K (CINFO 8), more than deflate has; 0x881C is a multiple of 31.
        {"a window past 32K", 0x88, 0x1C, {0x03, 0x00}, "unknown compression method"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadStream(c.cmf, c.flags, c.deflate).error,
                  std::string("the PNG data is damaged (") + c.reason + ")");
        // zlib refuses each too.
        Bytes z{c.cmf, c.flags};
        z.insert(z.end(), c.deflate.begin(), c.deflate.end());
        z.insert(z.end(), 8, 0);
        Bytes out(16);
        uLongf outSize = static_cast<uLongf>(out.size());
        EXPECT_NE(uncompress(out.data(), &outSize, z.data(), static_cast<uLong>(z.size())), Z_OK);
    }
}

// Long runs are copied by length code 285 (258 bytes); zlib uses it for any run that long.
TEST(PngChunks, RunsOfTheLongestLengthAreCopiedWhole) {
    constexpr int Width = 300, Height = 4;
    Bytes rows;
    for (int y = 0; y < Height; ++y) {
        rows.push_back(0);
        rows.insert(rows.end(), Width, 0x5A);
    }
    for (const int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_RLE}) {
        const DecodedPicture png =
            ReadPngPicture(PngFile({Header(Width, Height, 8, 0), {"IDAT", Zlib(rows, 9, strategy)}}));
        ASSERT_EQ(png.error, "") << strategy;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) ASSERT_EQ(PixelAt(png, x, y).r, 0x5A) << x << ", " << y;
    }
}

// A stream that says its window is 256 bytes may not reach further back: its header is the promise a
// reader sizes its window by. The same stream under a 32K window is read.
TEST(PngChunks, ADistancePastTheStreamsWindowIsRefused) {
    constexpr int Width = 200, Height = 4;
    Bytes rows;
    for (int y = 0; y < Height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < Width; ++x) // the last row repeats the first, 603 bytes back
            rows.push_back(static_cast<std::uint8_t>(((y % 3) * 7919 + x * 104729 + x * x * 13) >> 3));
    }
    Bytes z = Zlib(rows);
    ASSERT_EQ(z[0], 0x78);
    const Chunk header = Header(Width, Height, 8, 0);
    ASSERT_EQ(ReadPngPicture(PngFile({header, {"IDAT", z}})).error, "");
    z[0] = 0x08; // CINFO 0: a window of 256 bytes
    z[1] = 0x1D; // 0x081D is a multiple of 31
    EXPECT_EQ(ReadPngPicture(PngFile({header, {"IDAT", z}})).error,
              "the PNG data is damaged (a distance too far back)");
}

// Data past what the rows take is dropped, however much of it there is, but the check value covers it
// all: a stream far longer than the picture is read when its check value is right and refused when not.
TEST(PngChunks, ACheckValueCoversDataFarPastThePicture) {
    for (const std::size_t extra : {std::size_t{1}, std::size_t{70'000}, std::size_t{300'000}}) {
        SCOPED_TRACE(extra);
        Bytes rows{0, 77};
        for (std::size_t i = 0; i < extra; ++i) rows.push_back(static_cast<std::uint8_t>(i * 31 + i / 251));
        Bytes z = Zlib(rows);
        const DecodedPicture png = ReadPngPicture(PngFile({Header(1, 1, 8, 0), {"IDAT", z}}));
        ASSERT_EQ(png.error, "");
        EXPECT_EQ(PixelAt(png, 0, 0).r, 77);
        z.back() ^= 1; // the Adler-32's last byte
        EXPECT_EQ(ReadPngPicture(PngFile({Header(1, 1, 8, 0), {"IDAT", z}})).error,
                  "the PNG data is damaged (incorrect data check)");
    }
}

} // namespace

namespace {

int PaethPredictor(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows filtered by the rules of the format, bpp bytes a pixel, row y with the type types[y % size].
Bytes Filtered(const std::vector<Bytes>& rows, const std::vector<int>& types, std::size_t bpp) {
    Bytes out;
    Bytes above(rows[0].size(), 0);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const Bytes& row = rows[y];
        const int type = types[y % types.size()];
        out.push_back(static_cast<std::uint8_t>(type));
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = above[i], c = i >= bpp ? above[i - bpp] : 0;
            const int predictor = type == 1   ? a
                                  : type == 2 ? b
                                  : type == 3 ? (a + b) / 2
                                  : type == 4 ? PaethPredictor(a, b, c)
                                              : 0;
            out.push_back(static_cast<std::uint8_t>(row[i] - predictor));
        }
        above = row;
    }
    return out;
}

} // namespace

// Pictures large enough to be stored with zlib's largest window, as encoders store large icons, with
// each filter on every row, and filters mixed (runs of Paeth rows both even and odd, after and before
// the others), in each layout of 8-bit or 16-bit samples: both readers give the pixels that were
// written, by the bytes alone, and a row whose filter type is unknown is refused, alone or in a run.
TEST(PngChunks, EveryFilterOfEveryLayoutOfLargePicturesReadsAsWritten) {
    constexpr std::uint32_t Width = 61, Height = 23;
    const struct {
        const char* name;
        int colourType, depth;
        std::size_t samples;
    } layouts[] = {
        {"grey", 0, 8, 1},
        {"grey and alpha", 4, 8, 2},
        {"colour", 2, 8, 3},
        {"colour and alpha", 6, 8, 4},
        {"16-bit colour and alpha", 6, 16, 4},
    };
    for (const auto& layout : layouts) {
        const std::size_t bpp = layout.samples * static_cast<std::size_t>(layout.depth / 8);
        // Noise with runs of equal bytes, so that every predictor wins somewhere, ties included.
        std::vector<Bytes> rows(Height, Bytes(Width * bpp));
        std::uint32_t seed = 12345;
        for (std::uint32_t y = 0; y < Height; ++y)
            for (std::size_t i = 0; i < rows[y].size(); ++i) {
                seed = seed * 1103515245u + 12345u;
                rows[y][i] =
                    (seed >> 28) < 5 && i >= bpp ? rows[y][i - bpp] : static_cast<std::uint8_t>(seed >> 16);
            }
        // Each sample as 8 bits, the top byte of a 16-bit one rounded as the readers round it.
        Bytes expected;
        for (const Bytes& row : rows)
            for (std::uint32_t x = 0; x < Width; ++x) {
                std::uint8_t s[4];
                for (std::size_t k = 0; k < layout.samples; ++k) {
                    const std::size_t at = (x * layout.samples + k) * (layout.depth / 8);
                    const unsigned v = layout.depth == 16 ? row[at] << 8 | row[at + 1] : row[at];
                    s[k] = layout.depth == 16 ? static_cast<std::uint8_t>((v * 255 + 32767) / 65535)
                                              : static_cast<std::uint8_t>(v);
                }
                if (layout.samples == 1) expected.insert(expected.end(), {s[0], s[0], s[0], 255});
                if (layout.samples == 2) expected.insert(expected.end(), {s[0], s[0], s[0], s[1]});
                if (layout.samples == 3) expected.insert(expected.end(), {s[0], s[1], s[2], 255});
                if (layout.samples == 4) expected.insert(expected.end(), {s[0], s[1], s[2], s[3]});
            }
        const struct {
            const char* name;
            std::vector<int> types; // of row y: types[y % size]
            bool refused;
        } filterings[] = {
            {"none", {0}, false},
            {"sub", {1}, false},
            {"up", {2}, false},
            {"average", {3}, false},
            {"Paeth", {4}, false},
            {"mixed", {4, 4, 4, 1, 4, 2, 4, 4, 3, 0}, false},
            {"unknown", {5}, true},
            {"unknown in a run of Paeth", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}, true},
            {"unknown after a run of Paeth", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5}, true},
        };
        for (const auto& filtering : filterings) {
            SCOPED_TRACE(std::string(layout.name) + ", filters " + filtering.name);
            const Bytes z = Zlib(Filtered(rows, filtering.types, bpp));
            ASSERT_EQ(z[0], 0x78);
            const Bytes png = PngFile({Header(Width, Height, layout.depth, layout.colourType), {"IDAT", z}});
            for (const DecodedPicture& read : {ReadPngPicture(png), DecodePng(png)}) {
                if (filtering.refused) {
                    EXPECT_NE(read.error, "");
                    continue;
                }
                ASSERT_EQ(read.error, "");
                EXPECT_EQ(read.picture.rgba, expected);
            }
        }
    }
}

// Natively the reader inflates with zlib where zlib is sure to give the same answer, and with its own
// inflate, the page's, elsewhere: each file gets the page's answer, pixels and reason alike, where
// zlib would part from ours and where libpng, which the programs once shipped, had limits of its own.
TEST(PngChunks, NativelyEveryFileGetsThePagesAnswer) {
    constexpr std::uint32_t Width = 64, Height = 48;
    Bytes rows;
    for (std::uint32_t y = 0; y < Height; ++y) {
        rows.push_back(0);
        for (std::uint32_t x = 0; x < Width; ++x)
            rows.push_back(static_cast<std::uint8_t>((x * 37 + y * 11) ^ (x * y)));
    }
    const Chunk header = Header(Width, Height, 8, 0);
    const Bytes z = Zlib(rows);
    ASSERT_EQ(z[0], 0x78);
    // The picture with its zlib stream changed by change.
    const auto withStream = [&](void (*change)(Bytes&)) {
        Bytes changed = z;
        change(changed);
        return PngFile({header, {"IDAT", changed}});
    };
    const struct {
        const char* name;
        Bytes png;
        const char* refusal; // nullptr: read as written
    } cases[] = {
        {"an ancillary chunk with a wrong CRC",
         [&] {
             Bytes png = PngFile({header, {"tEXt", {'a', 0, 'b'}}, {"IDAT", z}});
             png[8 + 25 + 8] ^= 1;
             return png;
         }(),
         nullptr},
        {"a wrong check value", withStream([](Bytes& s) { s.back() ^= 1; }), "incorrect data check"},
        {"a check value cut short", withStream([](Bytes& s) { s.resize(s.size() - 2); }),
         "cut short before its check value"},
        {"a header whose check bits are wrong", withStream([](Bytes& s) { s[1] = 0x9D; }),
         "incorrect header check"},
        {"a preset dictionary", withStream([](Bytes& s) { s[1] = 0x20; }), // 0x7820 is a multiple of 31
         "dictionary"},
        {"a window of 256 bytes that the data reaches past", withStream([](Bytes& s) {
             s[0] = 0x08;
             s[1] = 0x1D;
         }),
         "too far back"},
        // Damage that libpng, once the rows are out, never looks at: the programs read these files
        // through it before; the reader refuses damaged image data wherever it is, as the page did.
        {"a wrong check value in a later chunk than the rows",
         [&] {
             Bytes check(z.end() - 4, z.end());
             check.back() ^= 1;
             return PngFile({header, {"IDAT", Bytes(z.begin(), z.end() - 4)}, {"IDAT", check}});
         }(),
         "incorrect data check"},
        {"damaged data past the rows",
         PngFile({header,
                  {"IDAT",
                   [&] {
                       Bytes more = rows;
                       more.resize(rows.size() + 5000, 9);
                       Bytes packed = Zlib(more);
                       packed[packed.size() - 8] ^= 0xFF;
                       return packed;
                   }()}}),
         "damaged"},
        {"more data than the rows take", PngFile({header, {"IDAT", Zlib([&] {
                                                               Bytes more = rows;
                                                               more.resize(rows.size() + 5000, 9);
                                                               return more;
                                                           }())}}),
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture read = DecodePng(c.png), page = ReadPngPicture(c.png);
        EXPECT_EQ(read.error, page.error);
        EXPECT_EQ(read.picture.rgba, page.picture.rgba);
        if (!c.refusal) {
            ASSERT_EQ(read.error, "");
            EXPECT_EQ(read.picture.width, static_cast<int>(Width));
            EXPECT_EQ(PixelAt(read, 5, 7).r, rows[7 * (Width + 1) + 1 + 5]);
            EXPECT_EQ(PixelAt(read, 63, 47).g, rows[47 * (Width + 1) + 1 + 63]);
        } else {
            EXPECT_NE(read.error.find(c.refusal), std::string::npos) << read.error;
        }
    }
    // libpng refused a side past a million pixels however sound the file; the reader's limit is the
    // picture's pixels.
    const Bytes wide = PngFile({Header(1'000'001, 1, 8, 0), {"IDAT", Zlib(Bytes(1'000'002, 0))}});
    const DecodedPicture read = DecodePng(wide);
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.picture.width, 1'000'001);
    EXPECT_EQ(read.picture.rgba, ReadPngPicture(wide).picture.rgba);
}
