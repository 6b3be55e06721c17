// The two programs meet only through files: a picture exported by TEGELZET as an icon, loaded and saved
// by RASTRUM as an image file, shows the same picture in TEGELZET's gallery, and the batch converter
// makes the same image file of that icon.
#include "rastrum_scenario.h"

using namespace rastrum_scenario;

namespace {

// TEGELZET's menu at home position; its title screen does not wait.
constexpr Point TegelzetView{135, 135}, TegelzetSave{200, 135};

ProcessResult RunTegelzet(const std::string& script, const fs::path& cwd) {
    return RunReplay("tegelzet", script, cwd);
}

std::string TegelzetGallery() {
    return "wait 1000\n" + Choose(TegelzetView) + "wait 2000\n";
}

} // namespace

TEST(RoundTrip, IconFromTegelzetBecomesTheSameImageThroughRastrum) {
    TempDir dir;
    const PixelGrid grid = Pattern();
    WriteBytes(dir / "SRC.KTP", PackImageFile(grid));

    // TEGELZET: the gallery, SAVE, the first tile, the name RT, and the 5.12 s of writing.
    auto exported = RunTegelzet(TegelzetGallery() + "click right 50\nwait 1000\n" + Choose(TegelzetSave) +
                                    "move 20 20\nclick left 50\nwait 1000\n" + Enter("RT") + "wait 8000\n",
                                dir.path);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const auto icon = FindFile(dir.path, "RT.ico");
    ASSERT_TRUE(icon.has_value()) << "TEGELZET wrote no icon";
    ASSERT_EQ(ReadBytes(*icon).size(), IconFileBytes);
    EXPECT_EQ(DecodeIcon(ReadBytes(*icon)).grid, grid);

    // RASTRUM: LOAD RT, SAVE.
    auto converted = RunRastrum(ToMenu() + LoadName("RT") + Choose(Save), dir.path);
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    EXPECT_TRUE(Tones(converted.out).empty()) << converted.out;
    const auto image = FindFile(dir.path, "RT.ktp");
    ASSERT_TRUE(image.has_value()) << "RASTRUM wrote no image";
    const auto imageBytes = ReadBytes(*image);
    ASSERT_EQ(imageBytes.size(), ImageFileBytes);
    const auto original = PackImageFile(grid);
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 516, imageBytes.begin()));

    // TEGELZET's gallery shows both files as the same picture, in whichever order the directory has them.
    auto shown = RunTegelzet(TegelzetGallery() + "shot gallery.png\n", dir.path);
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const Shot gallery = LoadShot(dir / "gallery.png");
    EXPECT_EQ(GridAt(gallery, 4, 4), grid);
    EXPECT_EQ(GridAt(gallery, 44, 4), grid);

    // The batch converter makes the same pixel data of the icon.
    TempDir out;
#ifdef KTPICO_PATH
    auto batch =
        testing_support::RunProcess({KTPICO_PATH, "to-ktp", icon->string(), "-o", out.path.string()});
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    const auto fromBatch = FindFile(out.path, "RT.ktp");
    ASSERT_TRUE(fromBatch.has_value());
    const auto batchBytes = ReadBytes(*fromBatch);
    ASSERT_EQ(batchBytes.size(), ImageFileBytes);
    EXPECT_TRUE(std::equal(batchBytes.begin(), batchBytes.begin() + 516, imageBytes.begin()));
#else
    GTEST_SKIP() << "ktpico not built";
#endif
}
