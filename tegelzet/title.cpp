#include "tegelzet/title.h"

#include "kit/glyph_font.h"
#include "kit/widgets.h"
#include "platform/graph.h"
#include "tegelzet/status.h"

namespace tegelzet {

constexpr std::string_view BannerText = "KTP IMAGES NAAR WINDOWS ICONS";

void DrawBanner(int y) {
    DrawGlyphBanner(BannerText, {160, y});
}

// Drawn with the refresh off and shown at once; the lowest 19 rows stay free for the status line.
void TitleScreen() {
    VideoRefreshOff();
    DrawBackdrop(WorkArea, InterleaveFill, 8, 1);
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
