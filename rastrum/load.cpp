#include "rastrum/load.h"

#include "formats/icon.h"
#include "kit/refusal_tone.h"
#include "kit/text_entry.h"
#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "rastrum/state.h"

#include <cstdint>
#include <string>

namespace rastrum {

namespace {

void NameEntry() {
    FillBlock(242, 370, 397, 406, 8);
    FillBlock(250, 378, 389, 398, 0);
    DrawBevel(243, 373, 396, 403, 7, 0);
    TextEntry({.target = &BaseName,
               .maxChars = static_cast<int>(BaseNameLength),
               .firstX = 257,
               .charY = 383,
               .cursorY = 393,
               .blankX1 = 257,
               .blankY1 = 383,
               .blankX2 = 385,
               .blankY2 = 391});
}

// One byte value of the dump: a black copy with a coloured one a pixel lower and to the right.
void PrintValue(Point& dump, std::uint8_t value, int position) {
    const std::string text = std::to_string(value);
    // Pixel bytes are printed in the colour of their low four bits; SetColor looks at no more.
    const int colour = IconSectionOf(position) == IconSection::Pixels ? value : 7;
    SetColor(0);
    OutTextXY(dump.x, dump.y, text);
    SetColor(colour);
    OutTextXY(dump.x + 1, dump.y + 1, text);
    dump.x += 30;
    if (dump.x > 630) {
        dump.x = 8;
        dump.y += 11;
    }
}

// The two pixels of a pixel byte, filling IconBox from its bottom row up, each row left to right.
void DrawPixelPair(Point& pixel, std::uint8_t value) {
    PutPixel(pixel.x, pixel.y, value / 16);
    PutPixel(pixel.x + 1, pixel.y, value & 15);
    pixel.x += 2;
    if (pixel.x == IconBox.x2 + 1) {
        pixel.x = IconBox.x1;
        --pixel.y;
    }
}

} // namespace

void LoadIcon() {
    NameEntry();
    SetFillStyle(SolidFill, 8);
    Bar(1, 61, 638, 478);
    FillBlock(IconWell.x1, IconWell.y1, IconWell.x2, IconWell.y2, 0);

    const std::string path = PathPrefix + BaseName + ".ico";
    DosFile file;
    if (DosOpenRead(path, file) != 0) {
        // The name box keeps the name of the last icon that could be read.
        RefusalTone();
        return;
    }
    FillBlock(10, 10, 180, 30, 8);
    ShadowText(10, 10, BaseName, 15, 7, 18, 2);

    Point dump{8, 65};
    Point pixel{IconBox.x1, IconBox.y2};
    for (int position = 1; position <= static_cast<int>(IconFileBytes); ++position) {
        if (position == static_cast<int>(IconHeaderBytes) + 1) dump.y += 6;
        // A character read: past the end of the file every read gives 26.
        std::uint8_t value = 0;
        if (const int error = DosReadChar(file, value); error != 0) RunError(error, "read failed", path);
        PrintValue(dump, value, position);
        if (IconSectionOf(position) == IconSection::Pixels) DrawPixelPair(pixel, value);
    }
    if (const int error = DosClose(file); error != 0) RunError(error, "close failed", path);
}

} // namespace rastrum
