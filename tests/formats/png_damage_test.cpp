// Every kind of damage through every path that reads PNGs natively: DecodePng, with zlib behind its
// inflate step, and ReadPngPicture, the page's reader with our own inflate. A damaged ancillary chunk is
// passed over as libpng passes over it; a damaged critical chunk and every broken deflate block are
// refused, with the same reason on both paths. Streams are written bit by bit, so that each case breaks
// one check and no other.
#include "formats/icon_reader.h"
#include "formats/png_reader.h"
#include "png_files.h"
#include "png_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace png_files;

// Both native paths give one answer: the reason, or the pixels.
void ExpectOneAnswer(const DecodedPicture& native, const DecodedPicture& page) {
    EXPECT_EQ(native.error, page.error);
    EXPECT_EQ(native.picture.rgba, page.picture.rgba);
}

// The CRC of the chunk at byte at made wrong.
Bytes WrongCrc(Bytes png, std::size_t at) {
    const std::size_t length =
        static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    png.at(at + 8 + length + 3) ^= 0x20;
    return png;
}

// Where the chunk of the type starts, the first one after the signature.
std::size_t ChunkAt(const Bytes& png, const std::string& type) {
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length =
            static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::string(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8)) ==
            type)
            return at;
        at += 12 + length;
    }
    ADD_FAILURE() << "no " << type;
    return 0;
}

// A 4 x 2 picture of four colours from a palette, with the ancillary chunk given before or after its
// image data.
Bytes Picture(const Chunk& extra, bool afterData) {
    const Chunk palette{"PLTE", {0, 0, 0, 200, 30, 30, 30, 200, 30, 250, 250, 90}};
    const Chunk data{"IDAT", Zlib({0, 0x01, 0x23, 0, 0x32, 0x10})};
    if (extra.type.empty()) return PngFile({Header(4, 2, 4, 3), palette, data});
    return afterData ? PngFile({Header(4, 2, 4, 3), palette, data, extra})
                     : PngFile({Header(4, 2, 4, 3), palette, extra, data});
}

TEST(PngDamage, ADamagedAncillaryChunkIsPassedOver) {
    const Bytes plain = Picture({}, false);
    const DecodedPicture expected = DecodePng(plain);
    ASSERT_EQ(expected.error, "");
    const Chunk ancillary[] = {
        {"tEXt", {'T', 'i', 't', 'l', 'e', 0, 'a', 'p', 'p', 'e', 'l'}},
        {"zTXt", {'C', 0, 0, 0x78, 0x9C, 0x4B, 0x04, 0x00, 0x00, 0x62, 0x00, 0x62}},
        {"iTXt", {'T', 0, 0, 0, 'n', 'l', 0, 0, 'x'}},
        {"tIME", {0x07, 0xEB, 1, 3, 2, 38, 54}},
        {"gAMA", {0, 0, 0xB1, 0x8F}},
        {"cHRM", Bytes(32, 1)},
        {"sRGB", {0}},
        {"pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1}},
        {"bKGD", {2}},
        {"tRNS", {0, 0x80}}, // dropped with its damage: every pixel opaque
        {"prVt", {1, 2, 3}}, // a private chunk of some other program's
    };
    for (const Chunk& c : ancillary)
        for (const bool afterData : {false, true}) {
            SCOPED_TRACE(c.type + (afterData ? " after the image data" : " before the image data"));
            const Bytes whole = Picture(c, afterData);
            const Bytes damaged = WrongCrc(whole, ChunkAt(whole, c.type));
            const DecodedPicture native = DecodePng(damaged), page = ReadPngPicture(damaged);
            ExpectOneAnswer(native, page);
            ASSERT_EQ(native.error, "");
            EXPECT_EQ(native.picture.rgba, expected.picture.rgba);
            const DecodedPicture oracle = ReferenceDecodePng(damaged);
            EXPECT_EQ(oracle.error, "");
            EXPECT_EQ(oracle.picture.rgba, expected.picture.rgba);
        }
}

TEST(PngDamage, ADamagedCriticalChunkIsRefusedWithItsName) {
    const Bytes whole = Picture({}, false);
    // Image data over two chunks: the damage of the second counts as much as the first's.
    const Bytes z = Zlib({0, 0x01, 0x23, 0, 0x32, 0x10});
    const Bytes split = PngFile({Header(4, 2, 4, 3),
                                 {"PLTE", {0, 0, 0, 200, 30, 30, 30, 200, 30, 250, 250, 90}},
                                 {"IDAT", Bytes(z.begin(), z.begin() + 4)},
                                 {"IDAT", Bytes(z.begin() + 4, z.end())}});
    const struct {
        const char* name;
        Bytes png;
        const char* reason;
    } cases[] = {
        {"the header", WrongCrc(whole, ChunkAt(whole, "IHDR")), "a CRC error in the IHDR chunk"},
        {"the palette", WrongCrc(whole, ChunkAt(whole, "PLTE")), "a CRC error in the PLTE chunk"},
        {"the image data", WrongCrc(whole, ChunkAt(whole, "IDAT")), "a CRC error in the IDAT chunk"},
        {"the second of two image data chunks", WrongCrc(split, ChunkAt(split, "IDAT") + 12 + 4),
         "a CRC error in the IDAT chunk"},
        {"the end", WrongCrc(whole, ChunkAt(whole, "IEND")), "a CRC error in the IEND chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture native = DecodePng(c.png), page = ReadPngPicture(c.png);
        ExpectOneAnswer(native, page);
        EXPECT_EQ(native.error, std::string("the PNG data is damaged (") + c.reason + ")");
        EXPECT_TRUE(native.picture.rgba.empty());
        EXPECT_NE(ReferenceDecodePng(c.png).error, "");
    }
}

// A 1 x 1 grey picture of value 7 whose zlib stream is a header, the deflate bits and, unless cut, a
// check value of the picture's two bytes (filter 0, sample 7).
Bytes OnePixel(const BitWriter& deflate, bool cut = false) {
    Bytes z{0x78, 0x01};
    z.insert(z.end(), deflate.bytes.begin(), deflate.bytes.end());
    if (!cut) {
        const Bytes raw{0, 7};
        PutBig32(z, static_cast<std::uint32_t>(adler32(1, raw.data(), 2)));
    }
    return PngFile({Header(1, 1, 8, 0), {"IDAT", z}});
}

// The last block, stored: its three bits, then from the next byte LEN, NLEN and the data.
BitWriter Stored(unsigned len, unsigned nlen, const Bytes& data) {
    BitWriter w;
    w.bytes = {0x01, static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
               static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)};
    w.bytes.insert(w.bytes.end(), data.begin(), data.end());
    return w;
}

// Fixed codes: literals 0 to 143 eight bits from 0x30, 256 to 279 seven bits from 0, 280 to 287 eight
// bits from 0xC0; distances five bits.
void FixedSymbol(BitWriter& w, unsigned symbol) {
    if (symbol < 144)
        w.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        w.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.PutCode(symbol - 256, 7);
    else
        w.PutCode(0xC0 + symbol - 280, 8);
}

BitWriter Fixed(const std::vector<std::pair<unsigned, int>>& symbols) {
    BitWriter w;
    w.Put(1, 1);
    w.Put(1, 2);
    for (const auto& [symbol, distance] : symbols) {
        FixedSymbol(w, symbol);
        if (distance >= 0)
            w.PutCode(static_cast<unsigned>(distance), 5); // distance codes 0 to 3: no extra bits
    }
    return w;
}

// A dynamic block: the literal/length and distance code lengths sent one by one in a code length code
// of every length 0 to 15 at four bits (complete), then the symbols. HLIT and HDIST as the lengths'
// counts say unless given.
struct Dynamic {
    std::vector<int> literals; // lengths of literal/length symbols 0, 1, ...
    std::vector<int> distances;
    std::vector<unsigned> symbols; // literal/length symbols; one past 256 is followed by the first
                                   // distance symbol that has a code
    int hlit = -1, hdist = -1;
};

BitWriter DynamicBlock(const Dynamic& d) {
    BitWriter w;
    w.Put(1, 1);
    w.Put(2, 2);
    w.Put(static_cast<unsigned>((d.hlit >= 0 ? d.hlit : static_cast<int>(d.literals.size())) - 257), 5);
    w.Put(static_cast<unsigned>((d.hdist >= 0 ? d.hdist : static_cast<int>(d.distances.size())) - 1), 5);
    w.Put(19 - 4, 4);
    // In the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1 15: none for 16 to 18, four bits else.
    for (int i = 0; i < 19; ++i) w.Put(i < 3 ? 0 : 4, 3);
    for (const int len : d.literals) w.PutCode(static_cast<unsigned>(len), 4);
    for (const int len : d.distances) w.PutCode(static_cast<unsigned>(len), 4);
    const std::vector<Code> lit = CanonicalCodes(d.literals), dist = CanonicalCodes(d.distances);
    std::size_t first = 0;
    while (first + 1 < dist.size() && dist[first].length == 0) ++first;
    for (const unsigned s : d.symbols) {
        w.PutCode(lit.at(s).bits, lit.at(s).length);
        if (s > 256) w.PutCode(dist.at(first).bits, dist.at(first).length);
    }
    return w;
}

// Literals 0 and 7, the end of block and length 3 (symbol 257) at two bits each: a complete code.
std::vector<int> FourLiterals() {
    std::vector<int> lengths(258, 0);
    lengths[0] = lengths[7] = lengths[256] = lengths[257] = 2;
    return lengths;
}

TEST(PngDamage, EveryDeflateBlockWithEachCheckBrokenIsRefused) {
    std::vector<int> threeLiterals = FourLiterals(); // one pattern of two bits unused: incomplete
    threeLiterals[257] = 0;
    std::vector<int> overLiterals = FourLiterals();
    overLiterals[1] = 2; // five codes of two bits
    const struct {
        const char* name;
        Bytes png;
        const char* reason; // nullptr: read, the pixel 7
        bool libpngReads = true;
        bool incomplete = false; // a code that leaves patterns unused
    } cases[] = {
        {"stored: sound", OnePixel(Stored(2, 0xFFFD, {0, 7})), nullptr},
        {"stored: LEN and NLEN disagree", OnePixel(Stored(2, 0xFFFC, {0, 7})),
         "a stored block's length check is wrong"},
        {"stored: the data ends inside the block", OnePixel(Stored(3, 0xFFFC, {0, 7}), true),
         "the compressed data is cut short"},
        {"stored: the data ends inside LEN",
         [] {
             BitWriter w = Stored(2, 0xFFFD, {});
             w.bytes.resize(2);
             return OnePixel(w, true);
         }(),
         "the compressed data is cut short"},
        {"fixed: sound", OnePixel(Fixed({{0, -1}, {7, -1}, {256, -1}})), nullptr},
        {"fixed: a literal/length symbol past 285", OnePixel(Fixed({{0, -1}, {286, -1}})),
         "an invalid literal/length code"},
        {"fixed: a distance symbol past 29", OnePixel(Fixed({{0, -1}, {257, 30}})),
         "an invalid distance code"},
        {"fixed: a distance too far back", OnePixel(Fixed({{0, -1}, {257, 1}, {256, -1}})),
         "a distance too far back"},
        {"fixed: the data ends inside the block", OnePixel(Fixed({{0, -1}, {7, -1}}), true),
         "the compressed data is cut short"},
        {"dynamic: sound", OnePixel(DynamicBlock({FourLiterals(), {1}, {0, 7, 256}})), nullptr},
        {"dynamic: more than 286 literal/length symbols",
         OnePixel(DynamicBlock({FourLiterals(), {1}, {0, 7, 256}, 287})),
         "too many length or distance symbols"},
        {"dynamic: more than 30 distance symbols",
         OnePixel(DynamicBlock({FourLiterals(), {1}, {0, 7, 256}, -1, 31})),
         "too many length or distance symbols"},
        {"dynamic: an over-subscribed literal/length code",
         OnePixel(DynamicBlock({overLiterals, {1}, {0, 7, 256}})), "invalid literal/lengths set"},
        {"dynamic: an over-subscribed distance code",
         OnePixel(DynamicBlock({FourLiterals(), {1, 1, 1}, {0, 7, 256}})), "invalid distances set"},
        {"dynamic: no end of block",
         [] {
             std::vector<int> lengths = FourLiterals();
             lengths[256] = 0;
             lengths[1] = 2;
             return OnePixel(DynamicBlock({lengths, {1}, {0, 7}}));
         }(),
         "invalid code -- missing end-of-block"},
        // An incomplete code is read as far as its codes go, as the programs always read it; libpng's
        // zlib refuses it however it is used.
        {"dynamic: an incomplete literal/length code",
         OnePixel(DynamicBlock({threeLiterals, {1}, {0, 7, 256}})), nullptr, false, true},
        {"dynamic: an incomplete code's unused pattern",
         [&] {
             BitWriter w = DynamicBlock({threeLiterals, {1}, {0}});
             w.PutCode(3, 2); // 00, 01 and 10 are literals 0 and 7 and the end: 11 is no code
             return OnePixel(w);
         }(),
         "an invalid literal/length code", false, true},
        {"dynamic: a distance too far back", OnePixel(DynamicBlock({FourLiterals(), {0, 1}, {0, 257, 256}})),
         "a distance too far back"},
        {"dynamic: the data ends inside the code lengths",
         [] {
             BitWriter w = DynamicBlock({FourLiterals(), {1}, {0, 7, 256}});
             w.bytes.resize(12);
             return OnePixel(w, true);
         }(),
         "the compressed data is cut short"},
        {"dynamic: the data ends inside the block",
         OnePixel(DynamicBlock({FourLiterals(), {1}, {0, 7}}), true), "the compressed data is cut short"},
        {"a block of type 3",
         [] {
             BitWriter w;
             w.Put(1, 1);
             w.Put(3, 2);
             return OnePixel(w);
         }(),
         "invalid block type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedPicture native = DecodePng(c.png), page = ReadPngPicture(c.png);
        ExpectOneAnswer(native, page);
        const DecodedPicture oracle = ReferenceDecodePng(c.png);
        if (c.reason == nullptr) {
            ASSERT_EQ(native.error, "");
            EXPECT_EQ(PixelAt(native, 0, 0).r, 7);
            if (c.libpngReads) {
                EXPECT_EQ(oracle.picture.rgba, native.picture.rgba) << oracle.error;
            }
        } else {
            EXPECT_EQ(native.error, std::string("the PNG data is damaged (") + c.reason + ")");
            EXPECT_TRUE(native.picture.rgba.empty());
        }
        EXPECT_EQ(oracle.error.empty(), c.reason == nullptr && c.libpngReads) << oracle.error;
        EXPECT_EQ(PngDataHasIncompleteCode(c.png), c.incomplete);
    }
}

// An icon file of one entry holding the PNG.
Bytes IconOf(const Bytes& png) {
    Bytes file = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0};
    for (const std::size_t v : {png.size(), std::size_t{22}})
        for (int k = 0; k < 4; ++k) file.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    file.insert(file.end(), png.begin(), png.end());
    return file;
}

// An icon's PNG entry is read by the one reader: 16-bit and interlaced samples, a damaged ancillary
// chunk passed over, damaged image data refused with the entry's number.
TEST(PngDamage, AnIconsPngEntryIsReadByTheSameRules) {
    // 2 x 2 colour and alpha at 16 bits, interlaced: passes 1, 6 and 7 hold one, one and two pixels.
    const auto pixel = [](std::uint16_t r, std::uint16_t a) {
        return Bytes{static_cast<std::uint8_t>(r >> 8), static_cast<std::uint8_t>(r), 0, 0, 0, 0,
                     static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)};
    };
    Bytes rows = {0};
    for (const Bytes& p : {pixel(0xFFFF, 0xFFFF), Bytes{0}, pixel(0x8080, 0xFFFF), Bytes{0},
                           pixel(0x0101, 0x7F7F), pixel(0x7F80, 0x0000)})
        rows.insert(rows.end(), p.begin(), p.end());
    const Bytes png = PngFile({Header(2, 2, 16, 6, 1), {"tEXt", {'a', 0, 'b'}}, {"IDAT", Zlib(rows)}});
    const Bytes damagedText = WrongCrc(png, ChunkAt(png, "tEXt"));
    const Bytes damagedData = WrongCrc(png, ChunkAt(png, "IDAT"));
    for (const Bytes& bytes : {png, damagedText}) {
        const Bytes icon = IconOf(bytes);
        const IconDirectory dir = ReadIconDirectory(icon);
        ASSERT_EQ(dir.entries.size(), 1u);
        const DecodedPicture read = DecodeIconEntry(icon, dir.entries[0]);
        ASSERT_EQ(read.error, "");
        // (v * 255 + 32767) / 65535 of each: FFFF 255, 8080 128, 0101 1, 7F80 127, 7F7F 127.
        const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 128, 0, 0, 255,
                                                    1,   0, 0, 127, 127, 0, 0, 0};
        EXPECT_EQ(read.picture.rgba, expected);
    }
    const Bytes icon = IconOf(damagedData);
    EXPECT_EQ(DecodeIconEntry(icon, ReadIconDirectory(icon).entries.at(0)).error,
              "entry 1: the PNG data is damaged (a CRC error in the IDAT chunk)");
}

} // namespace
