#include "kit/glyph_font.h"
#include "kit/widgets.h"
#include "platform/graph.h"
#include "tegelzet/tegelzet.h"

namespace tegelzet {

constexpr std::string_view BannerText = "KTP IMAGES NAAR WINDOWS ICONS";

// Each glyph in white, then again one pixel down and right in light grey, which gives it depth.
void DrawBanner(int y) {
    const std::array<std::uint8_t, 30> banner = BannerOf(BannerText);
    for (int i = 0; i < 30; ++i) {
        const int x = 160 + 10 * i;
        DrawGlyph(x, y, banner[i], 15, 0);
        DrawGlyph(x + 1, y + 1, banner[i], 7, 0);
    }
}

// Drawn with the refresh off and shown at once; the lowest 19 rows stay free for the status line.
void TitleScreen() {
    VideoRefreshOff();
    SetFillStyle(InterleaveFill, 8);
    Bar(0, 0, 639, 460);
    SetColor(1);
    Rectangle(0, 0, 639, 460);
    ShadowText(130, 270, "CONVERTEER KTP IMAGES", 13, 5, 18, 2);
    ShadowText(158, 300, "NAAR WINDOWS ICONS", 10, 2, 18, 2);
    for (int i = 1; i <= 4; ++i) ShadowText(260 + i, 150 + i, "TEGELZET", 0, 0, 37, 4);
    ShadowText(265, 155, "TEGELZET", 12, 4, 37, 4);
    FillBlock(150, 340, 480, 360, 8);
    DrawBevel(150, 340, 480, 360, 7, 0);
    DrawBanner(345);
    VideoRefreshOn();
}

} // namespace tegelzet
