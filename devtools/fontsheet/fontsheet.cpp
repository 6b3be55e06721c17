// Font sheet: every glyph of the default font at sizes 1 to 4 and of the small stroked font at
// size 6, with the status-line hints, as one indexed PNG for judging the fonts by eye.
//
//   fontsheet [OUTPUT.png]    (default: font_sheet.png in the current directory)
//
// Two screens are drawn one after the other and stacked into a 640 x 960 picture.
#include "hosts/png_writer.h"
#include "hosts/replay/host_replay.h"
#include "platform/host/graph.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::pair<std::string_view, int>, 7> Hints{{
    {"MAAK EEN KEUS UIT HET MENU", 13},
    {"KIES EEN TEKENING UIT OM TE SAVEN NAAR EEN WINDOW ICON", 9},
    {"TYPE EEN FILENAAM IN VAN MAXIMAAL 8 LETTERS(TEKENS)", 10},
    {"LINKERMUISKNOP = VERVOLG \\ RECHTERMUISKNOP = MENU", 12},
    {"DRUK OP RECHTERMUISKNOP VOOR MENU", 11},
    {"RECHTERMUISKNOP = MENU", 12},
    {"0123456789 .,-/:()=\\ !?'\"+*<>;[]_#%&@$^`{|}~", 15},
}};

std::string Printable() {
    std::string all;
    for (int c = 32; c < 127; ++c) all.push_back(static_cast<char>(c));
    return all;
}

// Draws text in rows of as many characters as fit; returns the y below the last row.
int Wrapped(int y, std::string_view text, int size, int colour) {
    const int advance = 8 * size;
    const std::size_t perRow = static_cast<std::size_t>((ScreenWidth - 8) / advance);
    SetTextStyle(DefaultFont, HorizDir, size);
    for (std::size_t at = 0; at < text.size(); at += perRow) {
        SetColor(colour);
        OutTextXY(4, y, text.substr(at, perRow));
        y += advance + 2 * size;
    }
    return y;
}

void Label(int y, std::string_view text) {
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetColor(8);
    OutTextXY(4, y, text);
}

void DefaultFontScreen() {
    ClearViewPort();
    int y = 2;
    for (int size = 1; size <= 4; ++size) {
        Label(y, "DEFAULT FONT, SIZE " + std::to_string(size));
        y = Wrapped(y + 10, Printable(), size, 15) + 4;
    }
    Label(y, "The quick brown fox jumps over the lazy dog. 0123456789");
    SetColor(14);
    OutTextXY(4, y + 10, "Sphinx of black quartz, judge my vow! {a|b} [c] <d> ~e_ `f' \"g\" #1 $2 %3 &4 @5");
}

void SmallFontScreen() {
    ClearViewPort();
    Label(2, "SMALL FONT, SIZE 6: EVERY GLYPH");
    SetTextStyle(SmallFont, HorizDir, 6);
    SetColor(15);
    OutTextXY(4, 16, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    OutTextXY(4, 36, Hints.back().first);
    Label(62, "SIZES 4, 8 AND 10");
    const std::array sizes{4, 8, 10};
    int y = 76;
    for (int size : sizes) {
        SetTextStyle(SmallFont, HorizDir, size);
        SetColor(7);
        OutTextXY(4, y, "TEGELZET 1234 (ICON)");
        y += 2 * size + 12;
    }
    Label(y, "THE HINTS, EACH IN ITS OWN STATUS BAND (THE LAST AT 5, 464)");
    for (std::size_t i = 0; i + 1 < Hints.size(); ++i) {
        const int top = 479 - 19 * static_cast<int>(Hints.size() - 2 - i) - 18;
        SetFillStyle(SolidFill, 1);
        Bar(0, top, 639, top + 18);
        SetColor(Hints[i].second);
        SetTextStyle(SmallFont, HorizDir, 6);
        OutTextXY(5, top + 3, Hints[i].first);
    }
    SetTextStyle(DefaultFont, HorizDir, 0);
}

} // namespace

int main(int argc, char** argv) {
    const std::string output = argc > 1 ? argv[1] : "font_sheet.png";
    ReplaySetUp({});
    int driver = VGA;
    int mode = VGAHi;
    RegisterBGIdriver();
    InitGraph(driver, mode, "");
    RegisterBGIfont();

    std::vector<std::uint8_t> sheet;
    DefaultFontScreen();
    sheet.insert(sheet.end(), VideoMemory().begin(), VideoMemory().end());
    SmallFontScreen();
    sheet.insert(sheet.end(), VideoMemory().begin(), VideoMemory().end());
    if (!WriteShotPng(output, sheet, ScreenWidth, 2 * ScreenHeight)) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return 0;
}
