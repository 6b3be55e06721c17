// ktpico at the edges of its values and its counts: --transparent's every colour, 0 and 15 too; the
// warning's count of outputs the programs would not list when the batch also refuses a repeat.
#include "formats/png_codec.h"
#include "ktpico_run.h"

#include <gtest/gtest.h>

using namespace ktpico_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Each colour runs the whole way through the tool: the same seeded grid is packed, converted to
// PNG in a fresh directory, decoded again and compared with the grid pixel by pixel.
TEST(KtpicoEdges, ToPngMakesExactlyTheGivenColourTransparentFromBlackToWhite) {
    const PixelGrid grid = RandomGrid(11);
    for (const int colour : {0, 1, 8, 14, 15}) {
        SCOPED_TRACE(colour);
        TempDir dir;
        WriteBytes(dir / "A.KTP", PackImageFile(grid));
        const auto r = Ktpico({"to-png", "--transparent", std::to_string(colour), "A.KTP"}, dir.path);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const DecodedPicture png = DecodePng(ReadBytes(dir / "A.PNG"));
        ASSERT_EQ(png.error, "");
        // Checked before the loops, which use GridSize as the row length when they index the
        // decoded bytes.
        ASSERT_EQ(png.picture.width, GridSize);
        int clear = 0, wrong = 0;
        for (int y = 0; y < GridSize; ++y)
            for (int x = 0; x < GridSize; ++x) {
                // A pixel takes four bytes with alpha last, so x = 2 in row 0 has its alpha at 2 *
                // 4 + 3 = 11.
                const int alpha = png.picture.rgba[static_cast<std::size_t>(y * GridSize + x) * 4 + 3];
                clear += alpha == 0;
                wrong += alpha != (grid[y][x] == colour ? 0 : 255);
            }
        EXPECT_EQ(wrong, 0);
        // Without a pixel of the colour in the grid, wrong would stay 0 even if the option did
        // nothing.
        EXPECT_GT(clear, 0) << "the picture has the colour";
    }
}

TEST(KtpicoEdges, TheUnlistedCountLeavesOutTheRefusedRepeats) {
    // A leading "./" spells the same file a second way, so the second case has two long-named
    // inputs but a count of 1.
    const struct {
        std::vector<std::string> inputs;
        std::string warning; // the count, or "" for no warning
    } cases[] = {
        {{"long name one.ktp", "ok.ktp"}, "1"},
        {{"long name one.ktp", "./long name one.ktp", "ok.ktp"}, "1"},
        {{"long name one.ktp", "long name two.ktp", "./long name two.ktp"}, "2"},
        {{"ok.ktp", "./ok.ktp"}, ""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        for (const char* name : {"long name one.ktp", "long name two.ktp", "ok.ktp"})
            WriteBytes(dir / name, PackImageFile(RandomGrid(2)));
        std::vector<std::string> args{"to-ico"};
        args.insert(args.end(), c.inputs.begin(), c.inputs.end());
        const auto r = Ktpico(args, dir.path);
        SCOPED_TRACE(r.err);
        // The words on both sides of the number pin it: a count of 12 does not match "1" or "2".
        const std::string warning =
            "ktpico: warning: the programs would not list " + c.warning + " of the outputs";
        if (c.warning.empty())
            EXPECT_EQ(r.err.find("warning"), std::string::npos);
        else
            EXPECT_NE(r.err.find(warning), std::string::npos);
    }
}

} // namespace
