#include "kit/widgets.h"
#include "platform/graph.h"
#include "tegelzet/tegelzet.h"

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

// Raised outer edge, sunk inner edge.
void DrawTitleBox() {
    SetFillStyle(SolidFill, 8);
    Bar(100, 40, 540, 100);
    SetColor(7);
    Line(105, 45, 535, 45);
    Line(535, 45, 535, 95);
    Line(110, 50, 110, 90);
    Line(110, 90, 530, 90);
    SetColor(0);
    Line(105, 45, 105, 95);
    Line(105, 95, 535, 95);
    Line(110, 50, 530, 50);
    Line(530, 50, 530, 90);
    for (int i = 0; i <= 3; ++i) ShadowText(120 + i, 58 + i, "INFO TEGELZET", 0, 7, 27, 3);
    ShadowText(123, 61, "INFO TEGELZET", 12, 4, 27, 3);
}

void DrawTextPanel() {
    SetFillStyle(SolidFill, 1);
    Bar(50, 150, 590, 400);
    SetColor(9);
    Line(55, 155, 585, 155);
    Line(585, 155, 585, 395);
    Line(65, 165, 65, 385);
    Line(65, 385, 575, 385);
    SetColor(0);
    Line(55, 155, 55, 395);
    Line(55, 395, 585, 395);
    Line(65, 165, 575, 165);
    Line(575, 165, 575, 385);
}

void DrawBannerBox() {
    FillBlock(150, 415, 480, 435, 8);
    SetColor(7);
    Line(150, 415, 480, 415);
    Line(480, 415, 480, 435);
    SetColor(0);
    Line(150, 415, 150, 435);
    Line(150, 435, 480, 435);
    DrawBanner(420);
}

} // namespace

// The page is drawn with the refresh off and shown at once; only the right button leaves it, and the
// cursor stays hidden.
void InfoScreen() {
    VideoRefreshOff();
    SetFillStyle(InterleaveFill, 8);
    Bar(0, 0, 639, 460);
    SetColor(2);
    Rectangle(0, 0, 639, 460);
    DrawTitleBox();
    DrawTextPanel();
    DrawBannerBox();
    ShowStatus("RECHTERMUISKNOP = MENU", 12);
    for (int k = 0; k < 8; ++k) ShadowText(80, 180 + 12 * k, InfoLines[k], 0, 11, 9, 1);
    VideoRefreshOn();
    do MouseRead(Mouse);
    while (!Mouse.right);
}

} // namespace tegelzet
