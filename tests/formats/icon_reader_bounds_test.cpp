// The icon reader's bounds, each at its edge: the value just inside is read, the value just outside is
// refused with its own reason. Sizes are worked out by hand from the layout: a 40-byte info header,
// 4 bytes a palette colour, colour and mask rows each padded to 4 bytes, stored bottom row first.
#include "formats/icon_reader.h"
#include "ktpico/icon_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;
using icon_fixture::Entry;

// One entry, so its directory line is at 6 and its data at 22.
constexpr std::size_t Line = 6;
constexpr std::size_t Data = 22;

Entry Plain(int width, int height, int bits, int colours) {
    Entry e{width, height, bits, {}, {}, {}};
    for (int i = 0; i < colours; ++i)
        e.palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i), 0x40});
    e.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    return e;
}

// A 16 x 16 4-bit entry: 40 + 16 * 4 + 16 * 8 colour bytes + 16 * 4 mask bytes (2 bytes padded to 4).
Bytes SixteenBy16() {
    return icon_fixture::IconFile(1, {Plain(16, 16, 4, 16)});
}

struct Bound {
    const char* name;
    std::function<Bytes()> file;
    std::string problem; // of the directory or the entry; empty when the file is read
    // Every pixel of a file that is read: palette colour 0 of Plain, or black for a 32-bit entry
    // whose alpha is all 0 and has no mask to say otherwise.
    std::array<std::uint8_t, 4> pixel{};
};

constexpr std::array<std::uint8_t, 4> Colour0{0x00, 0x00, 0x40, 0xFF};
constexpr std::array<std::uint8_t, 4> OpaqueBlack{0x00, 0x00, 0x00, 0xFF};

void PrintTo(const Bound& b, std::ostream* os) {
    *os << b.name;
}

// Checked writes: a field past the end would be a fault of the case itself.
Bytes With(Bytes b, std::size_t at, int size, std::uint32_t v) {
    for (int i = 0; i < size; ++i)
        b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v >> (8 * i));
    return b;
}

// The entry's byte count in its directory line, the file cut to match.
Bytes EntryOf(Bytes b, std::uint32_t bytes) {
    b = With(std::move(b), Line + 8, 4, bytes);
    b.resize(Data + bytes);
    return b;
}

const Bound Bounds[] = {
    {"WholeEntryIsRead", SixteenBy16, "", Colour0},
    // The directory ends at 6 + 16 = 22: data there is read, data at 21 is inside the directory.
    {"OffsetAtTheDirectoryEnd", [] { return With(SixteenBy16(), Line + 12, 4, 22); }, "", Colour0},
    {"OffsetInsideTheDirectory",
     [] {
         Bytes b = With(SixteenBy16(), Line + 12, 4, 21);
         return With(b, Line + 8, 4, 296);
     },
     "entry 1 says 296 bytes at offset 21, inside the directory, which ends at 22"},
    {"EntryEndsPastTheFile", [] { return With(SixteenBy16(), Line + 8, 4, 297); },
     "entry 1 says 297 bytes at offset 22, but the file ends at 318"},
    {"DirectoryLongerThanTheFile", [] { return With(SixteenBy16(), 4, 2, 20); },
     "number of images (offset 4) is 20, whose directory takes 326 bytes, but the file ends at 318"},
    // 296 bytes hold it all; one fewer and the mask's last padded row is short.
    {"OneByteShortOfThePaddedMask", [] { return EntryOf(SixteenBy16(), 295); },
     "entry 1: holds 295 bytes, but a 16 x 16 4-bit bitmap with 16 palette colours and its mask takes 296"},
    // Only a 32-bit bitmap may leave its mask out; a 4-bit one without it is short.
    {"FourBitWithoutItsMask", [] { return EntryOf(SixteenBy16(), 40 + 64 + 128); },
     "entry 1: holds 232 bytes, but a 16 x 16 4-bit bitmap with 16 palette colours and its mask takes 296"},
    {"ThirtyTwoBitWithoutItsMask",
     [] {
         Bytes b = icon_fixture::IconFile(1, {Plain(16, 16, 32, 0)});
         return EntryOf(b, 40 + 16 * 16 * 4);
     },
     "", OpaqueBlack},
    {"ThirtyTwoBitOneByteShortOfItsColours",
     [] {
         Bytes b = icon_fixture::IconFile(1, {Plain(16, 16, 32, 0)});
         return EntryOf(b, 40 + 16 * 16 * 4 - 1);
     },
     "entry 1: holds 1,063 bytes, but a 16 x 16 32-bit bitmap with 0 palette colours and its mask takes "
     "1,128"},
    {"InfoHeaderOf40", [] { return With(SixteenBy16(), Data, 4, 40); }, "", Colour0},
    {"InfoHeaderOf39", [] { return With(SixteenBy16(), Data, 4, 39); },
     "entry 1: info header size is 39, expected 40 or more within the entry's 296 bytes"},
    {"InfoHeaderPastTheEntry", [] { return With(SixteenBy16(), Data, 4, 297); },
     "entry 1: info header size is 297, expected 40 or more within the entry's 296 bytes"},
    // A 256-wide row of 4-bit pixels is 128 bytes; one row high keeps the file small.
    {"Width256", [] { return icon_fixture::IconFile(1, {Plain(256, 1, 4, 16)}); }, "", Colour0},
    {"Width257",
     [] {
         Bytes b = icon_fixture::IconFile(1, {Plain(256, 1, 4, 16)});
         return With(b, Data + 4, 4, 257);
     },
     "entry 1: bitmap width is 257, expected 1 to 256"},
    {"Width0", [] { return With(SixteenBy16(), Data + 4, 4, 0); },
     "entry 1: bitmap width is 0, expected 1 to 256"},
    {"Height512", [] { return icon_fixture::IconFile(1, {Plain(16, 256, 4, 16)}); }, "", Colour0},
    {"OddHeight", [] { return With(SixteenBy16(), Data + 8, 4, 31); },
     "entry 1: bitmap height is 31, expected twice the picture's, 2 to 512"},
    {"Height514", [] { return With(SixteenBy16(), Data + 8, 4, 514); },
     "entry 1: bitmap height is 514, expected twice the picture's, 2 to 512"},
    {"TwoBitsAPixel", [] { return With(SixteenBy16(), Data + 14, 2, 2); },
     "entry 1: bits per pixel is 2, expected 1, 4, 8, 24 or 32"},
    {"Compressed", [] { return With(SixteenBy16(), Data + 16, 4, 1); },
     "entry 1: compression is 1, expected 0 (none)"},
    {"SixteenColoursUsed", [] { return With(SixteenBy16(), Data + 32, 4, 16); }, "", Colour0},
    {"SeventeenColoursUsed", [] { return With(SixteenBy16(), Data + 32, 4, 17); },
     "entry 1: colours used is 17, more than 4-bit pixels can name (16)"},
    {"TooFewForAnInfoHeader", [] { return EntryOf(SixteenBy16(), 39); },
     "entry 1 holds 39 bytes: too few for a bitmap's 40-byte info header"},
};

class IconReaderBound : public ::testing::TestWithParam<Bound> {};

TEST_P(IconReaderBound, IsReadInsideAndRefusedOutsideWithItsReason) {
    const Bytes bytes = GetParam().file();
    const IconDirectory dir = ReadIconDirectory(bytes);
    std::string problem = dir.error;
    if (problem.empty()) {
        ASSERT_EQ(dir.entries.size(), 1u);
        problem = dir.entries[0].problem;
    }
    EXPECT_EQ(problem, GetParam().problem);
    if (!problem.empty()) return;
    const DecodedPicture pixels = DecodeIconEntry(bytes, dir.entries[0]);
    ASSERT_EQ(pixels.error, "");
    const auto& rgba = pixels.picture.rgba;
    ASSERT_EQ(rgba.size(), static_cast<std::size_t>(dir.entries[0].width) * dir.entries[0].height * 4);
    std::size_t others = 0;
    for (std::size_t at = 0; at < rgba.size(); at += 4)
        others += !std::equal(GetParam().pixel.begin(), GetParam().pixel.end(),
                              rgba.begin() + static_cast<long>(at));
    EXPECT_EQ(others, 0u) << "pixels of another colour";
}

INSTANTIATE_TEST_SUITE_P(Edges, IconReaderBound, ::testing::ValuesIn(Bounds),
                         [](const auto& test) { return std::string(test.param.name); });

// A palette of two colours used: index 1 is the second colour, index 2 (one past) is black, and
// index 15 too, whatever bytes follow the palette.
TEST(IconReaderPixels, AnIndexPastTheColoursUsedIsBlack) {
    Entry e = Plain(8, 2, 4, 2);
    e.palette = {{0x10, 0x20, 0x30}, {0xC0, 0xB0, 0xA0}};
    e.pixels = {0, 1, 2, 15, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    const Bytes bytes = icon_fixture::IconFile(1, {e});
    const IconDirectory dir = ReadIconDirectory(bytes);
    ASSERT_EQ(dir.error, "");
    ASSERT_EQ(dir.entries[0].problem, "");
    ASSERT_EQ(dir.entries[0].paletteSize, 2);
    const DecodedPicture pixels = DecodeIconEntry(bytes, dir.entries[0]);
    ASSERT_EQ(pixels.error, "");
    const std::vector<std::uint8_t> firstRow(pixels.picture.rgba.begin(), pixels.picture.rgba.begin() + 16);
    EXPECT_EQ(firstRow, (std::vector<std::uint8_t>{0x10, 0x20, 0x30, 255, 0xC0, 0xB0, 0xA0, 255, 0, 0, 0, 255,
                                                   0, 0, 0, 255}));
}

// Three 32 x 32 entries of 1, 8 and 4 bits, each all of one colour: the 8-bit one, the most colours,
// is the picture, wherever it stands.
TEST(IconReaderPixels, TheThirtyTwoEntryWithTheMostColoursIsChosen) {
    auto solid = [](int bits, Rgb colour) {
        Entry e = Plain(32, 32, bits, 1);
        e.palette = {colour};
        return e;
    };
    const Rgb one{0x11, 0x11, 0x11}, four{0x44, 0x44, 0x44}, eight{0x88, 0x88, 0x88};
    const std::vector<std::vector<Entry>> orders = {
        {solid(1, one), solid(8, eight), solid(4, four)},
        {solid(8, eight), solid(4, four), solid(1, one)},
        {solid(4, four), solid(1, one), solid(8, eight)},
    };
    for (const auto& order : orders) {
        const IconPicture p = ReadIconPicture(icon_fixture::IconFile(1, order), false);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.picture.rgba[0], 0x88);
        EXPECT_EQ(p.picture.rgba[4 * 32 * 32 - 4], 0x88);
    }
}

} // namespace
