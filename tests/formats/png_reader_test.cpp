// The PNG reader against libpng (set up to follow the same rules) over a table of encodings of one
// picture, through both native paths (DecodePng, and ReadPngPicture with the page's inflate), and over
// damaged files.
#include "formats/colours.h"
#include "formats/png_reader.h"
#include "png_reference.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 45 x 37: odd sizes leave every Adam7 pass a partial last column or row; large enough that zlib
// chooses dynamic codes unless told otherwise.
constexpr int W = 45, H = 37;

// A sample of the test picture at (x, y), channel c, of depth bits: every value a depth can hold turns
// up, with neighbours that differ, so that each filter has work to do.
unsigned Sample(int x, int y, int c, int depth) {
    const unsigned max = depth == 16 ? 0xFFFFu : (1u << depth) - 1;
    const unsigned v = static_cast<unsigned>(x * 37 + y * 101 + c * 53 + x * y * 7) * 2654435761u;
    return (v >> 8) % (max + 1);
}

struct Encoding {
    const char* name;
    int colourType;
    int depth;
    bool interlaced = false;
    int filter = PNG_ALL_FILTERS; // libpng's choice per row, or one filter for every row
    int level = 6;                // 0 gives stored blocks
    int strategy = Z_DEFAULT_STRATEGY;
    bool key = false;   // tRNS: the colour of pixel (1, 0) transparent, or palette alphas
    bool gamma = false; // a gAMA of 1.0 and cHRM, which must change nothing
};

struct Writer {
    std::vector<std::uint8_t> out;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* w = static_cast<Writer*>(png_get_io_ptr(png));
    w->out.insert(w->out.end(), data, data + n);
}

void Flush(png_structp) {}

int Channels(int colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

std::vector<std::uint8_t> Encode(const Encoding& e) {
    Writer w;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int ch = Channels(e.colourType);
    const std::size_t rowBytes = (static_cast<std::size_t>(W) * ch * e.depth + 7) / 8;
    std::vector<std::uint8_t> image(rowBytes * H, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < ch; ++c) {
                const unsigned v = Sample(x, y, c, e.depth);
                const std::size_t i = static_cast<std::size_t>(x) * ch + c;
                std::uint8_t* row = image.data() + y * rowBytes;
                if (e.depth == 16) {
                    row[2 * i] = static_cast<std::uint8_t>(v >> 8);
                    row[2 * i + 1] = static_cast<std::uint8_t>(v);
                } else if (e.depth == 8) {
                    row[i] = static_cast<std::uint8_t>(v);
                } else {
                    const std::size_t bit = i * e.depth;
                    row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - e.depth - bit % 8));
                }
            }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &w, WriteBytes, Flush);
    png_set_IHDR(png, info, W, H, e.depth, e.colourType,
                 e.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, e.filter);
    png_set_compression_level(png, e.level);
    png_set_compression_strategy(png, e.strategy);
    if (e.colourType == 3) {
        std::vector<png_color> palette(1u << e.depth);
        for (std::size_t i = 0; i < palette.size(); ++i)
            palette[i] = {static_cast<png_byte>(i * 29 + 3), static_cast<png_byte>(255 - i * 13),
                          static_cast<png_byte>(i * i)};
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (e.key) {
            std::vector<png_byte> alphas(palette.size() / 2 + 1);
            for (std::size_t i = 0; i < alphas.size(); ++i) alphas[i] = static_cast<png_byte>(i * 85);
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    } else if (e.key) {
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(Sample(1, 0, 0, e.depth));
        key.red = static_cast<png_uint_16>(Sample(1, 0, 0, e.depth));
        key.green = static_cast<png_uint_16>(Sample(1, 0, 1, e.depth));
        key.blue = static_cast<png_uint_16>(Sample(1, 0, 2, e.depth));
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (e.gamma) {
        png_set_gAMA_fixed(png, info, PNG_FP_1);
        png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows(H);
    for (int y = 0; y < H; ++y) rows[y] = image.data() + y * rowBytes;
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return w.out;
}

// Where the first IDAT chunk's data starts.
std::size_t FirstImageData(const std::vector<std::uint8_t>& png) {
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length =
            static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) return at + 8;
        at += 12 + length;
    }
    return 0;
}

const Encoding Encodings[] = {
    {"grey1", 0, 1},
    {"grey2", 0, 2},
    {"grey4", 0, 4},
    {"grey8", 0, 8},
    {"grey16", 0, 16},
    {"grey1 key", 0, 1, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"grey4 key", 0, 4, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"grey8 key", 0, 8, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"grey16 key interlaced", 0, 16, true, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"grey alpha 8", 4, 8},
    {"grey alpha 16", 4, 16},
    {"rgb8", 2, 8},
    {"rgb16", 2, 16},
    {"rgb8 key", 2, 8, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"rgb16 key", 2, 16, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"rgba8", 6, 8},
    {"rgba16", 6, 16},
    {"palette1", 3, 1},
    {"palette2", 3, 2},
    {"palette4", 3, 4},
    {"palette8", 3, 8},
    {"palette2 alphas", 3, 2, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    {"palette8 alphas interlaced", 3, 8, true, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true},
    // Each filter alone, at one byte a pixel and at several.
    {"rgb8 none", 2, 8, false, PNG_FILTER_NONE},
    {"rgb8 sub", 2, 8, false, PNG_FILTER_SUB},
    {"rgb8 up", 2, 8, false, PNG_FILTER_UP},
    {"rgb8 average", 2, 8, false, PNG_FILTER_AVG},
    {"rgb8 paeth", 2, 8, false, PNG_FILTER_PAETH},
    {"grey2 average", 0, 2, false, PNG_FILTER_AVG},
    {"rgba16 paeth interlaced", 6, 16, true, PNG_FILTER_PAETH},
    {"grey alpha 16 sub interlaced", 4, 16, true, PNG_FILTER_SUB},
    // Adam7 at every depth class.
    {"grey1 interlaced", 0, 1, true},
    {"palette4 interlaced", 3, 4, true},
    {"rgb8 interlaced", 2, 8, true},
    {"rgba8 up interlaced", 6, 8, true, PNG_FILTER_UP},
    // Stored and fixed-Huffman blocks (the others are dynamic).
    {"rgba8 stored", 6, 8, false, PNG_ALL_FILTERS, 0},
    {"grey16 stored interlaced", 0, 16, true, PNG_ALL_FILTERS, 0},
    {"rgb8 fixed", 2, 8, false, PNG_ALL_FILTERS, 9, Z_FIXED},
    {"palette8 fixed interlaced", 3, 8, true, PNG_ALL_FILTERS, 9, Z_FIXED},
    // The file's gamma and chromaticities do not change a sample.
    {"rgb16 gamma", 2, 16, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, false, true},
};

TEST(PngReader, EveryEncodingGivesLibpngsPixels) {
    for (const Encoding& e : Encodings) {
        SCOPED_TRACE(e.name);
        const auto png = Encode(e);
        ASSERT_FALSE(png.empty());
        const DecodedPicture ours = ReadPngPicture(png);
        const DecodedPicture theirs = ReferenceDecodePng(png);
        ASSERT_EQ(theirs.error, "");
        ASSERT_EQ(ours.error, "");
        EXPECT_EQ(ours.picture.width, W);
        EXPECT_EQ(ours.picture.height, H);
        EXPECT_EQ(ours.picture.rgba, theirs.picture.rgba);
        // Natively, with zlib behind the inflate step.
        const DecodedPicture native = DecodePng(png);
        ASSERT_EQ(native.error, "");
        EXPECT_EQ(native.picture.rgba, theirs.picture.rgba);
    }
}

TEST(PngReader, TheTableHoldsEachKindOfDeflateBlock) {
    // The block type is in bits 1 and 2 of the first byte after the two-byte zlib header.
    const auto blockType = [](const Encoding& e) {
        const auto png = Encode(e);
        return (png[FirstImageData(png) + 2] >> 1) & 3;
    };
    EXPECT_EQ(blockType(Encodings[35]), 0); // rgba8 stored
    EXPECT_EQ(blockType(Encodings[37]), 1); // rgb8 fixed
    EXPECT_EQ(blockType(Encodings[11]), 2); // rgb8
}

// Values worked out by hand: the rules, not only agreement with libpng.
TEST(PngReader, SixteenBitSamplesRoundToNearestAndTheKeyIsTransparent) {
    const Encoding e{"grey16 key", 0, 16, false, PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY, true};
    const DecodedPicture ours = ReadPngPicture(Encode(e));
    ASSERT_EQ(ours.error, "");
    for (int x = 0; x < W; ++x) {
        const unsigned v = Sample(x, 0, 0, 16);
        // v / 257 rounded to nearest (257 is odd: never a half).
        EXPECT_EQ(ours.picture.rgba[x * 4], std::lround(v / 257.0)) << x;
        EXPECT_EQ(ours.picture.rgba[x * 4 + 3], v == Sample(1, 0, 0, 16) ? 0 : 255) << x;
    }
    EXPECT_EQ(ours.picture.rgba[1 * 4 + 3], 0);
}

std::vector<std::uint8_t> Crc(std::vector<std::uint8_t> png, std::size_t chunkAt) {
    const std::size_t length = static_cast<std::size_t>(png[chunkAt]) << 24 | png[chunkAt + 1] << 16 |
                               png[chunkAt + 2] << 8 | png[chunkAt + 3];
    const uLong crc = crc32(0, png.data() + chunkAt + 4, static_cast<uInt>(length + 4));
    for (int k = 0; k < 4; ++k)
        png[chunkAt + 8 + length + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    return png;
}

struct Damage {
    const char* name;
    const char* reason; // part of our reader's answer
    std::vector<std::uint8_t> (*make)(std::vector<std::uint8_t>);
};

const Damage Damages[] = {
    {"a header CRC", "CRC error in the IHDR",
     [](std::vector<std::uint8_t> p) {
         p[8 + 8 + 13] ^= 1;
         return p;
     }},
    {"an image data CRC", "CRC error in the IDAT",
     [](std::vector<std::uint8_t> p) {
         p[FirstImageData(p) + 5] ^= 0x10;
         return p;
     }},
    {"the Adler-32", "incorrect data check",
     [](std::vector<std::uint8_t> p) {
         const std::size_t idat = FirstImageData(p) - 8;
         const std::size_t length = static_cast<std::size_t>(p[idat + 2]) << 8 | p[idat + 3];
         p[idat + 8 + length - 1] ^= 1;
         return Crc(p, idat);
     }},
    {"a filter type", "unknown filter type 7",
     [](std::vector<std::uint8_t> p) {
         // One stored block: the first row's filter byte follows the zlib header and the block's 5
         // bytes; the data's Adler-32 is made right again, so that only the filter is wrong.
         const std::size_t data = FirstImageData(p);
         const std::size_t length = static_cast<std::size_t>(p[data - 6]) << 8 | p[data - 5];
         p[data + 7] = 7;
         const uLong adler = adler32(1, p.data() + data + 7, static_cast<uInt>(length - 11));
         for (int k = 0; k < 4; ++k)
             p[data + length - 4 + k] = static_cast<std::uint8_t>(adler >> (24 - 8 * k));
         return Crc(p, data - 8);
     }},
    {"the zlib header", "incorrect header check",
     [](std::vector<std::uint8_t> p) {
         p[FirstImageData(p) + 1] ^= 1;
         return Crc(p, FirstImageData(p) - 8);
     }},
    {"a colour type", "colour type 5",
     [](std::vector<std::uint8_t> p) {
         p[8 + 8 + 9] = 5;
         return Crc(p, 8);
     }},
    {"a depth", "colour type 6 at 4 bits",
     [](std::vector<std::uint8_t> p) {
         p[8 + 8 + 8] = 4;
         return Crc(p, 8);
     }},
    {"a width of 0", "width or height of 0",
     [](std::vector<std::uint8_t> p) {
         std::memset(p.data() + 16, 0, 4);
         return Crc(p, 8);
     }},
    {"a size past the limit", "more than this reader takes",
     [](std::vector<std::uint8_t> p) {
         p[16 + 1] = 0x10; // 1 048 589 wide
         p[20 + 2] = 0x01; // 267 high
         return Crc(p, 8);
     }},
    {"cut in its image data", "cut short",
     [](std::vector<std::uint8_t> p) {
         p.resize(FirstImageData(p) + 20);
         return p;
     }},
    {"cut before its end chunk", "cut short",
     [](std::vector<std::uint8_t> p) {
         p.resize(p.size() - 12);
         return p;
     }},
    {"an unknown critical chunk", "unknown critical chunk",
     [](std::vector<std::uint8_t> p) {
         std::memcpy(p.data() + 8 + 25 + 4, "GAMA", 4);
         return Crc(p, 8 + 25);
     }},
    {"too little image data", "not enough image data",
     [](std::vector<std::uint8_t> p) {
         p[20 + 3] += 1; // one row more than the data holds
         return Crc(p, 8);
     }},
};

TEST(PngReader, DamagedFilesAreRefusedWithTheirReasonAsLibpngRefusesThem) {
    const Encoding e{"rgba8 stored gamma", 6, 8, false, PNG_ALL_FILTERS, 0, Z_DEFAULT_STRATEGY, false, true};
    const auto good = Encode(e);
    ASSERT_EQ(ReadPngPicture(good).error, "");
    for (const Damage& d : Damages) {
        SCOPED_TRACE(d.name);
        const auto bad = d.make(good);
        const DecodedPicture ours = ReadPngPicture(bad);
        EXPECT_NE(ours.error.find(d.reason), std::string::npos) << ours.error;
        EXPECT_TRUE(ours.picture.rgba.empty());
        EXPECT_NE(ReferenceDecodePng(bad).error, "");
    }
}

// good, a picture of one stored block and one IDAT chunk, with its rows changed by change and
// compressed anew.
std::vector<std::uint8_t> WithRows(const std::vector<std::uint8_t>& good,
                                   void (*change)(std::vector<std::uint8_t>&)) {
    const std::size_t data = FirstImageData(good);
    const std::size_t length = static_cast<std::size_t>(good[data - 6]) << 8 | good[data - 5];
    std::vector<std::uint8_t> raw(good.begin() + static_cast<long>(data + 7),
                                  good.begin() + static_cast<long>(data + length - 4));
    change(raw);
    std::vector<std::uint8_t> z(compressBound(static_cast<uLong>(raw.size())));
    uLongf zSize = static_cast<uLongf>(z.size());
    if (compress(z.data(), &zSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return {};
    z.resize(zSize);
    std::vector<std::uint8_t> png(good.begin(), good.begin() + static_cast<long>(data - 8));
    for (int k = 0; k < 4; ++k) png.push_back(static_cast<std::uint8_t>(z.size() >> (24 - 8 * k)));
    png.insert(png.end(), {'I', 'D', 'A', 'T'});
    png.insert(png.end(), z.begin(), z.end());
    png.insert(png.end(), 4, 0);
    png = Crc(png, data - 8);
    png.insert(png.end(), good.end() - 12, good.end());
    return png;
}

// One byte more than the rows take is taken as libpng takes it, though the Adler-32 is checked over
// every byte; one byte fewer is refused.
TEST(PngReader, DataPastThePictureIsDroppedButItsCheckValueCounts) {
    const auto good = Encode({"rgb8 stored", 2, 8, false, PNG_ALL_FILTERS, 0});
    auto png = WithRows(good, [](std::vector<std::uint8_t>& rows) { rows.push_back(0xAB); });
    const DecodedPicture ours = ReadPngPicture(png);
    ASSERT_EQ(ours.error, "");
    EXPECT_EQ(ours.picture.rgba, ReadPngPicture(good).picture.rgba);
    EXPECT_EQ(ReferenceDecodePng(png).picture.rgba, ours.picture.rgba);
    const std::size_t idat = FirstImageData(png) - 8;
    const std::size_t length = static_cast<std::size_t>(png[idat + 2]) << 8 | png[idat + 3];
    png[idat + 8 + length - 1] ^= 1; // the Adler-32's last byte
    png = Crc(png, idat);
    EXPECT_NE(ReadPngPicture(png).error.find("incorrect data check"), std::string::npos);
    EXPECT_NE(ReferenceDecodePng(png).error, "");

    const auto shortOfOne = WithRows(good, [](std::vector<std::uint8_t>& rows) { rows.pop_back(); });
    EXPECT_NE(ReadPngPicture(shortOfOne).error.find("not enough image data"), std::string::npos);
    EXPECT_NE(ReferenceDecodePng(shortOfOne).error, "");
}

TEST(PngReader, APalettePictureWithoutItsPaletteIsRefused) {
    auto png = Encode({"palette4", 3, 4});
    // PLTE follows IHDR: rename it to an ancillary chunk no reader knows.
    std::memcpy(png.data() + 8 + 25 + 4, "zzzz", 4);
    png = Crc(png, 8 + 25);
    EXPECT_NE(ReadPngPicture(png).error.find("without its palette"), std::string::npos);
    EXPECT_NE(ReferenceDecodePng(png).error, "");
}

} // namespace
