#include "tegelzet/info.h"

#include "kit/widgets.h"
#include "platform/graph.h"
#include "tegelzet/state.h"
#include "tegelzet/status.h"
#include "tegelzet/title.h"

namespace tegelzet {

namespace {

constexpr std::array<std::string_view, 8> InfoLines{
    "MET DIT PROGRAMMA WORDEN ICONEN MET DE EXTENSIE .KTP",
    "(DIE IN HET HOOFDPROGRAMMA TEKENBUS.EXE EN MET HET",
    "PROGRAMMA RASTRUM.EXE WORDEN GEMAAKT/OMGEZET)",
    "GECONVERTEERD NAAR WINDOWS ICONEN MET DE EXTENSIE .ICO",
    "DEZE KUNNEN DAN IN WINDOWS PROGRAMMA,S WORDEN GEBRUIKT",
    "LEES VOOR INFORMATIE OVER DE VERSCHILLENDE FUNCTIES",
    "VAN DE MENUKNOPPEN STEEDS DE ONDERSTE INFOREGEL OP HET",
    "SCHERM VOOR EEN GOEDE DOORLOOP VAN HET PROGRAMMA.",
};

// Raised outer edge, sunk inner edge, with two colour changes: the outer top and right edges and the inner
// left and bottom ones in light, then the rest in black.
void DrawRaisedSunkFrame(Rect outer, Rect inner, int light) {
    SetColor(light);
    Line(outer.x1, outer.y1, outer.x2, outer.y1);
    Line(outer.x2, outer.y1, outer.x2, outer.y2);
    Line(inner.x1, inner.y1, inner.x1, inner.y2);
    Line(inner.x1, inner.y2, inner.x2, inner.y2);
    SetColor(0);
    Line(outer.x1, outer.y1, outer.x1, outer.y2);
    Line(outer.x1, outer.y2, outer.x2, outer.y2);
    Line(inner.x1, inner.y1, inner.x2, inner.y1);
    Line(inner.x2, inner.y1, inner.x2, inner.y2);
}

void DrawTitleBox() {
    SetFillStyle(SolidFill, 8);
    Bar(100, 40, 540, 100);
    DrawRaisedSunkFrame({105, 45, 535, 95}, {110, 50, 530, 90}, 7);
    for (int i = 0; i <= 3; ++i) ShadowText(120 + i, 58 + i, "INFO TEGELZET", 0, 7, 27, 3);
    ShadowText(123, 61, "INFO TEGELZET", 12, 4, 27, 3);
}

void DrawTextPanel() {
    SetFillStyle(SolidFill, 1);
    Bar(50, 150, 590, 400);
    DrawRaisedSunkFrame({55, 155, 585, 395}, {65, 165, 575, 385}, 9);
}

void DrawBannerBox() {
    FillBlock(150, 415, 480, 435, 8);
    DrawBevel(150, 415, 480, 435, 7, 0);
    DrawBanner(420);
}

} // namespace

// The page is drawn with the refresh off and shown at once; only the right button leaves it, and the
// cursor stays hidden.
void InfoScreen() {
    VideoRefreshOff();
    DrawBackdrop(WorkArea, InterleaveFill, 8, 2);
    DrawTitleBox();
    DrawTextPanel();
    DrawBannerBox();
    ShowStatus(InfoHint);
    for (int k = 0; k < 8; ++k) ShadowText(80, 180 + 12 * k, InfoLines[k], 0, 11, 9, 1);
    VideoRefreshOn();
    do MouseRead(Mouse);
    while (!Mouse.right);
}

} // namespace tegelzet
