#include "rastrum/title.h"

#include "kit/glyph_font.h"
#include "kit/mouse_interface.h"
#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/timer.h"
#include "rastrum/help.h"
#include "rastrum/state.h"

#include <string_view>

namespace rastrum {

namespace {

constexpr std::string_view PromptText = "DRUK OP LINKER MUISKNOP";
constexpr int PromptX = 110;
constexpr int PromptY = 380;
constexpr int PromptAdvance = 18;
// Where a press chooses HELP or START: within the buttons' bevels.
constexpr Rect HelpHit{85, 305, 135, 325};
constexpr Rect StartHit{500, 305, 550, 325};

// Any 30 glyphs of the font will do; these spell what the program does.
constexpr std::string_view BannerText = "ICON NAAR IMAGE CONVERTER";

void DrawTitleScreen() {
    SetFillStyle(SolidFill, 8);
    Bar(0, 0, 639, 479);
    SetColor(2);
    Rectangle(0, 0, 639, 55);
    SetColor(0);
    for (int y = 56; y <= 59; ++y) Line(0, y, 639, y);
    SetColor(5);
    Rectangle(0, 60, 639, 479);

    DrawBevel(190, 11, 440, 45, 7, 0);
    // Four copies, each a pixel lower and to the right, give the title depth.
    for (int i = 1; i <= 4; ++i) ShadowText(200 + i, 15 + i, "RASTRUM", 10, 3, 29, 3);

    ShadowText(52, 80, "CONVERTEERT WINDOW-ICONS NAAR", 14, 6, 18, 2);
    ShadowText(160, 110, "PASCAL IMAGE-FILE", 13, 5, 18, 2);
    ShadowText(135, 140, "MET DE EXTENSIE .KTP", 12, 4, 18, 2);
    ShadowText(100, 170, "RESOLUTIE 32 x 32 PIXELS", 11, 3, 18, 2);
    ShadowText(155, 200, "MAXIMAAL 999 ICONS", 9, 1, 18, 2);

    DrawBevel(150, 260, 480, 280, 7, 0);
    DrawGlyphBanner(BannerText, {160, 265});

    // The sunken sockets of the two buttons.
    DrawBevelPair({75, 295, 145, 335}, {490, 295, 560, 335}, 0, 7);

    DrawButton(80, 300, 140, 330, "HELP", 3, 14);
    DrawButton(495, 300, 555, 330, "START", 3, 14);

    // The double-framed box between the buttons.
    DrawBevelPair({170, 290, 465, 340}, {175, 295, 460, 335}, 0, 7);
    ShadowText(185, 322, "LEES ONDER DE HELPTOETS VOOR INFO", 0, 1, 8, 1);
}

void HelpButton() {
    MouseHide();
    DrawPressedButton(80, 300, 140, 330, "HELP", 3, 6);
    Delay(500);
    FillBlock(50, 380, 590, 450, 0);
    DrawBevel(40, 370, 600, 460, 7, 0);
    HelpPager();
    DrawButton(80, 300, 140, 330, "HELP", 3, 14);
    MouseShow();
}

// Prepares the header band: the frame around IconBox and the current directory.
void StartSteps() {
    MouseHide();
    DrawPressedButton(495, 300, 555, 330, "START", 3, 6);
    Delay(500);
    DrawButton(495, 300, 555, 330, "START", 3, 14);
    FillBlock(IconWell.x1, IconWell.y1, IconWell.x2, IconWell.y2, 0);
    SetColor(9);
    Rectangle(IconFrame.x1, IconFrame.y1, IconFrame.x2, IconFrame.y2);
    ShadowText(10, 40, GetCurrentDirectory(), 0, 11, 8, 1);
}

} // namespace

void ClickPrompt() {
    ShadowText(PromptX, PromptY, PromptText, 10, 2, PromptAdvance, 2);
    int x = PromptX;
    std::size_t k = 0;
    do {
        // The reading is taken at the start of a pass: a click is only seen there.
        MouseRead(Mouse);
        const std::string_view letter = PromptText.substr(k, 1);
        ShadowText(x, PromptY, letter, 8, 15, PromptAdvance, 2);
        SetColor(0);
        Line(x + 9, 396, 310, 477);
        Delay(150);
        ShadowText(x, PromptY, letter, 10, 2, PromptAdvance, 2);
        SetColor(8);
        Line(x + 9, 396, 310, 477);
        x += PromptAdvance;
        if (++k == PromptText.size()) {
            x = PromptX;
            k = 0;
        }
    } while (!Mouse.left);
    FillBlock(1, 380, 638, 400, 8);

    MouseSetXRange(85, 550);
    MouseSetYRange(305, 325);
    MouseSetPosition(320, 310);
    MouseShow();
    MouseSetCursorShape();
}

void TitleScreen() {
    DrawTitleScreen();
    ClickPrompt();
    for (;;) {
        MouseRead(Mouse);
        if (Mouse.left && StrictlyInside(HelpHit, PositionOf(Mouse))) HelpButton();
        // After HELP the pager's last reading decides.
        if (Mouse.left && StrictlyInside(StartHit, PositionOf(Mouse))) {
            StartSteps();
            return;
        }
        if (Mouse.middle) return;
    }
}

} // namespace rastrum
