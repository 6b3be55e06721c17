#include "rastrum/help.h"

#include "kit/mouse_interface.h"
#include "kit/widgets.h"
#include "platform/random.h"
#include "rastrum/state.h"

namespace rastrum {

const std::array<std::string_view, HelpLineCount> HelpText{
    "Dit programma zet window-icons om naar in turbo-pascal leesbare",
    "images, die met behulp van het hoofdprogramma TEKENBUS.",
    "weer kunnen worden ingelezen en verwerkt kunnen worden",
    "in zelf gemaakte tekeningen.",
    "Window-icons zijn 766 bytes lang en 32 x 32 pixels groot.",
    "Na het converteren naar een pascal image zijn deze 518 bytes",
    "lang, het aantal pixels blijft hetzelfde n.l.32 x 32.",
    "Met de load functie wordt tegelijk de broncode van elk icon",
    "op het scherm afgedrukt in de orginele VGA 16 kleuren.",
    "Het window-icon wordt rechtsboven getekend.",
    "Het hele programma is uitsluitend met de muis te bedienen.",
    "Om een andere directory te zoeken waarin icons staan",
    "gebruikt men de CHDIR toets.",
    "Het hele menu is te verplaatsen met de MOVE toets.",
    "Na het saven krijgt het imagebestand de extensie .ktp",
    "",
};

namespace {

constexpr int FirstLineY = 388;
constexpr int LinePitch = 15;
constexpr int LinesPerPage = 4;

struct PagerState {
    int line = 1; // the next line of HelpText, 1 to 16
    int colour = 11;
    int y = FirstLineY;
};

void ShowPage(PagerState& pager) {
    for (int n = 0; n < LinesPerPage; ++n) {
        // Clears what the previous page left in this row, which may be longer than the new line.
        FillBlock(60, pager.y, 580, pager.y + 8, 0);
        ShadowText(60, pager.y, HelpText[pager.line - 1], 1, pager.colour, 8, 1);
        ++pager.line;
        pager.y += LinePitch;
        // The sixteenth line is index 15; going on with 17 would read past the end of HelpText.
        if (pager.line > HelpLineCount) {
            // Every round through the text comes in a fresh colour, from the next line on.
            pager.line = 1;
            // Gives 2 to 15, which avoids both the 0 used to blank the row and the 1 passed as the
            // other text colour.
            pager.colour = Random(14) + 2;
        }
    }
}

} // namespace

void HelpPager() {
    PagerState pager;
    ShowPage(pager);
    do {
        MouseRead(Mouse);
        // ShowPage leaves y four pitches down, at 388 + 4 * 15 = 448; without this the next page
        // would land below the band.
        pager.y = FirstLineY;
        // With both buttons down, one more page is drawn before the loop ends.
        if (Mouse.left) ShowPage(pager);
    } while (!Mouse.right);
}

} // namespace rastrum
