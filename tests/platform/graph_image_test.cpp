// ImageSize, GetImage and PutImage on the screen, against the planar buffer layout.
#include "graph_fixture.h"

#include "formats/image_buffer.h"

#include <algorithm>

namespace {

// Paints the rectangle with a pattern that uses all four planes and differs from its neighbours.
void Paint(int x1, int y1, int x2, int y2) {
    // A step right adds 7 and a step down adds 3, modulo 16, so (0,0), (1,0) and (0,1) get colours
    // 0, 7 and 3. As 7 is odd, sixteen pixels side by side show all sixteen colours, and a picture
    // shifted by fewer than 16 columns cannot match.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) PutPixel(x, y, (x * 7 + y * 3) % 16);
}

// Reads the region back row by row from the top, left to right, with both corners included; that
// is the order handed to PackImageBuffer. The corners must be given top left first, or the loops
// run zero times and the result is empty.
std::vector<std::uint8_t> Pixels(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(static_cast<std::uint8_t>(GetPixel(x, y)));
    return pixels;
}

// The size is 4 header bytes, 4 planes of (width + 7) / 8 bytes for each row, and 2 trailing
// bytes. 32 x 32 gives 4 + 32 * 16 + 2 = 518, and 7 x 3 gives 4 + 3 * 4 + 2 = 18. The whole screen
// would need 153606, which is reported as 0.
TEST_F(GraphTest, ImageSizeFollowsTheRegionInEitherCornerOrder) {
    EXPECT_EQ(ImageSize(591, 11, 622, 42), 518u);
    EXPECT_EQ(ImageSize(622, 42, 591, 11), 518u);
    EXPECT_EQ(ImageSize(10, 20, 16, 22), 18u);
    EXPECT_EQ(ImageSize(0, 0, 639, 479), 0u); // past 65535 bytes
}

TEST_F(GraphTest, GetImageAt591MatchesPackedPixels) {
    // White around the region sets all four planes there, so a neighbour's bit that leaks in shows
    // up. Column 591 is the last bit of its screen byte (591 = 73 * 8 + 7), so each row of 32
    // pixels has to be gathered from five screen bytes, 73 to 77.
    Fill(580, 0, 639, 60, 15);
    Paint(591, 11, 622, 42);
    const auto expected = PackImageBuffer(Pixels(591, 11, 622, 42), 32, 32);
    for (const auto& corners : {std::array{591, 11, 622, 42}, std::array{622, 42, 591, 11}}) {
        std::vector<std::uint8_t> buffer(518, 0);
        // Marks in the two trailing bytes show whether GetImage writes there; the comparison with
        // the packed pixels therefore stops at 516.
        buffer[516] = 0xAB;
        buffer[517] = 0xCD;
        GetImage(corners[0], corners[1], corners[2], corners[3], buffer);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 516, expected.begin()));
        EXPECT_EQ(buffer[516], 0xAB); // the trailing bytes are left as they were
        EXPECT_EQ(buffer[517], 0xCD);
    }
}

TEST_F(GraphTest, GetImageAndPutImageAgreeWithThePackedLayoutAtAnyColumnAndWidth) {
    Fill(0, 0, 639, 479, 15);
    Paint(0, 0, 639, 60);
    // The start columns cover byte boundaries (0, 8) and places inside a byte, the widths whole
    // bytes and partial ones. The furthest column reached is 603 + 32 - 1 = 634, still on the
    // screen.
    for (int x1 : {0, 1, 7, 8, 13, 591, 603}) {
        for (int width : {1, 7, 8, 9, 16, 17, 32}) {
            SCOPED_TRACE(testing::Message() << "x1 " << x1 << " width " << width);
            const int x2 = x1 + width - 1;
            const auto expected = PackImageBuffer(Pixels(x1, 3, x2, 7), width, 5);
            std::vector<std::uint8_t> buffer(ImageSize(x1, 3, x2, 7));
            // The sizes must agree before the contents are compared, because std::equal with three
            // iterators does not check where the expected bytes end.
            ASSERT_EQ(buffer.size(), expected.size());
            GetImage(x1, 3, x2, 7, buffer);
            EXPECT_TRUE(std::equal(buffer.begin(), buffer.end() - 2, expected.begin()));
            // Refilling wipes the picture of the previous case. It covers the widest one, columns
            // 101 to 132, together with the guard columns on both sides that must keep colour 6.
            Fill(100, 300, 140, 310, 6);
            PutImage(101, 301, buffer, NormalPut);
            EXPECT_EQ(Pixels(101, 301, 100 + width, 305), Pixels(x1, 3, x2, 7));
            EXPECT_EQ(At(100, 301), 6);
            EXPECT_EQ(At(101 + width, 301), 6);
        }
    }
}

TEST_F(GraphTest, NarrowRegionClearsTheBitsPastItsRightEdgeBothWays) {
    // A 7 x 3 region on white, with white to its right: bit 0 of every pixel byte must still be 0.
    Fill(0, 0, 40, 40, 15);
    // 77 hex has bit 0 set, so a clear bit 0 in the result must have been written by GetImage and
    // cannot be left over from the fill.
    std::vector<std::uint8_t> buffer(ImageSize(10, 20, 16, 22), 0x77);
    ASSERT_EQ(buffer.size(), 18u);
    GetImage(10, 20, 16, 22, buffer);
    // The header holds width - 1 and height - 1: 7 columns give 6, 3 rows give 2.
    EXPECT_EQ(buffer[0], 6);
    EXPECT_EQ(buffer[2], 2);
    // Bytes 4 to 15 are 3 rows of 4 plane bytes. White sets every plane, and seven pixels from bit
    // 7 down to bit 1 make FE hex.
    for (std::size_t i = 4; i < 16; ++i) EXPECT_EQ(buffer[i], 0xFE) << i;
    EXPECT_EQ(buffer[16], 0x77);

    // Drawn elsewhere with bit 0 set everywhere, the eighth column stays as it was.
    std::fill(buffer.begin() + 4, buffer.begin() + 16, 0xFF);
    Fill(98, 98, 120, 110, 6);
    PutImage(100, 100, buffer, NormalPut);
    for (int y = 100; y <= 102; ++y) {
        for (int x = 100; x <= 106; ++x) EXPECT_EQ(At(x, y), 15);
        EXPECT_EQ(At(107, y), 6);
        EXPECT_EQ(At(99, y), 6);
    }
    EXPECT_EQ(At(100, 103), 6);
}

TEST_F(GraphTest, PutImageCopiesAndLeavesNeighboursSharingAScreenByte) {
    Paint(0, 0, 31, 31);
    std::vector<std::uint8_t> buffer(ImageSize(0, 0, 31, 31));
    GetImage(0, 0, 31, 31, buffer);
    const auto copy = buffer;
    Fill(300, 200, 350, 250, 5);
    // The picture covers columns 309 to 340. Column 308 shares a screen byte with its left edge
    // (304 to 311) and 341 with its right edge (336 to 343), so both edges need masked writes.
    PutImage(309, 210, buffer, NormalPut);
    EXPECT_EQ(buffer, copy);
    EXPECT_EQ(Pixels(309, 210, 340, 241), Pixels(0, 0, 31, 31));
    EXPECT_EQ(At(308, 215), 5);
    EXPECT_EQ(At(341, 215), 5);
    EXPECT_EQ(At(320, 209), 5);
    EXPECT_EQ(At(320, 242), 5);
}

TEST_F(GraphTest, PutImageInNotModeDrawsTheInverseColourIndex) {
    // Mode 4 puts 15 - c for each colour c of the picture, whatever was on the screen.
    for (int x = 0; x < 16; ++x) PutPixel(x, 0, x);
    std::vector<std::uint8_t> buffer(ImageSize(0, 0, 15, 0));
    GetImage(0, 0, 15, 0, buffer);
    Fill(100, 100, 120, 102, 6);
    PutImage(102, 101, buffer, 4);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(At(102 + x, 101), 15 - x) << x;
        EXPECT_EQ(GetPixel(102 + x, 101), 15 - x) << x;
    }
    EXPECT_EQ(At(101, 101), 6);
    EXPECT_EQ(At(118, 101), 6);
    EXPECT_EQ(At(110, 100), 6);
    EXPECT_EQ(At(110, 102), 6);
}

TEST_F(GraphTest, PutImageDrawsNothingPastTheLeftTopOrRightEdge) {
    Paint(0, 0, 31, 31);
    std::vector<std::uint8_t> buffer(518);
    GetImage(0, 0, 31, 31, buffer);
    Fill(0, 100, 639, 479, 2);
    const auto before = Screen();
    // 609 + 31 = 640 is one column too far, and the whole picture is dropped instead of being cut
    // off at the edge. The same holds for one column too far left and one row too high.
    for (const auto& [x, y] : {std::pair{620, 100}, {609, 100}, {-1, 100}, {100, -1}, {100, 480}}) {
        PutImage(x, y, buffer, NormalPut);
        EXPECT_EQ(Screen(), before) << x << "," << y;
    }
    PutImage(608, 100, buffer, NormalPut); // its last column is 639
    EXPECT_EQ(Pixels(608, 100, 639, 131), Pixels(0, 0, 31, 31));
}

TEST_F(GraphTest, PutImageNearTheBottomDrawsOnlyTheRowsOnTheScreen) {
    Paint(0, 0, 31, 31);
    std::vector<std::uint8_t> buffer(518);
    GetImage(0, 0, 31, 31, buffer);
    // Unlike the other edges, the bottom cuts the picture: rows 0 to 9 land on 470 to 479 and the
    // other 22 are dropped.
    PutImage(0, 470, buffer, NormalPut);
    EXPECT_EQ(Pixels(0, 470, 31, 479), Pixels(0, 0, 31, 9));
}

TEST_F(GraphTest, ShortBuffersDrawOnlyTheirCompleteRows) {
    Paint(0, 0, 31, 31);
    std::vector<std::uint8_t> full(518);
    GetImage(0, 0, 31, 31, full);
    Fill(100, 100, 140, 140, 9);
    struct Case {
        std::size_t bytes;
        int rows;
    };
    // A row takes 16 bytes after the 4 of the header, so the count is (bytes - 4) / 16 rounded
    // down: 19 gives 0, 20 gives 1, 57 gives 3 and 515 gives 31. Buffers of 0 and 3 bytes do not
    // even hold a header.
    for (const Case c : {Case{0, 0}, Case{3, 0}, Case{4, 0}, Case{19, 0}, Case{20, 1},
                         Case{4 + 3 * 16 + 5, 3}, Case{515, 31}, Case{516, 32}, Case{518, 32}}) {
        SCOPED_TRACE(c.bytes);
        Fill(100, 100, 140, 140, 9);
        // An exact-size copy, so reading past it is caught by the address sanitizer.
        const std::vector<std::uint8_t> shortBuffer(full.begin(), full.begin() + static_cast<long>(c.bytes));
        PutImage(100, 100, shortBuffer, NormalPut);
        if (c.rows > 0) {
            EXPECT_EQ(Pixels(100, 100, 131, 99 + c.rows), Pixels(0, 0, 31, c.rows - 1));
        }
        if (c.rows < 32) {
            EXPECT_EQ(CountSet(100, 100 + c.rows, 131, 131), 32 * (32 - c.rows));
        }
        // Column 110 shows picture column 10, whose colour (70 + 3 * y) % 16 is 9 in only two of
        // the 32 rows, so a row drawn too many rarely passes for the fill.
        for (int y = 100 + c.rows; y <= 131; ++y) ASSERT_EQ(At(110, y), 9);
    }
}

TEST_F(GraphTest, GetImageNeverWritesPastAShortBuffer) {
    Paint(0, 0, 31, 31);
    std::vector<std::uint8_t> storage(600, 0x5A);
    // 100 bytes hold the header and exactly six rows, 4 + 6 * 16. The span ends inside a larger
    // vector, so a write past it lands on the 5A hex bytes where it can be seen.
    const std::span<std::uint8_t> buffer(storage.data(), 100);
    GetImage(0, 0, 31, 31, buffer);
    EXPECT_EQ(storage[0], 31);
    const auto expected = PackImageBuffer(Pixels(0, 0, 31, 31), 32, 32);
    EXPECT_TRUE(std::equal(storage.begin(), storage.begin() + 100, expected.begin()));
    EXPECT_TRUE(std::all_of(storage.begin() + 100, storage.end(), [](std::uint8_t b) { return b == 0x5A; }));
}

} // namespace
