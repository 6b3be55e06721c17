#include "tegelzet/export.h"

#include "formats/icon.h"
#include "kit/mouse_interface.h"
#include "kit/refusal_tone.h"
#include "kit/save_name.h"
#include "kit/text_entry.h"
#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "platform/timer.h"
#include "tegelzet/gallery.h"
#include "tegelzet/state.h"
#include "tegelzet/status.h"

#include <vector>

namespace tegelzet {

Rect PickedTile;

namespace {

// A gallery tile is known by its dark grey frame: its top-left and bottom-right corner pixels.
bool TileFrameThere(const Rect& tile) {
    const Rect frame = Grown(tile, 2);
    return GetPixel(frame.x1, frame.y1) == 8 && GetPixel(frame.x2, frame.y2) == 8;
}

// The outline by pixels outside the tile; the frame the gallery draws is ring 2.
void Ring(const Rect& tile, int by) {
    const Rect r = Grown(tile, by);
    Rectangle(r.x1, r.y1, r.x2, r.y2);
}

void MarkTile(const Rect& tile) {
    SetColor(15);
    Ring(tile, 2);
    SetColor(7);
    Ring(tile, 3);
    SetColor(8);
    Ring(tile, 4);
}

void UnmarkTile(const Rect& tile) {
    SetColor(8);
    Ring(tile, 2);
    SetColor(0);
    Ring(tile, 3);
    Ring(tile, 4);
}

// The box is removed again before the tile's pixels are read, so a tile under it exports whole.
void NameBox() {
    ShowStatus(FileNameHint);
    std::vector<std::uint8_t> under = SaveRegion(242, 362, 397, 397);
    FillBlock(242, 362, 397, 397, 4);
    FillBlock(250, 370, 389, 390, 0);
    DrawBevel(245, 365, 393, 394, 12, 0);
    TextEntry(TextField{&IconName, 8, 257, 375, 385, 257, 375, 385, 383});
    PutImage(242, 362, under, NormalPut);
}

void WriteByte(DosFile& file, std::uint8_t value, const std::string& name) {
    const std::uint8_t one[1] = {value};
    if (const int error = DosBlockWrite(file, one); error != 0)
        RunError(error, "cannot write the icon file", name);
}

// Each byte is a write of its own; the 10 ms after each pixel byte paces the progress bar over 5.12 s.
void WriteIconFile() {
    ShowStatus("", 0);
    SetColor(7);
    Rectangle(0, 450, 515, 460);
    PixelGrid pixels{};
    for (int row = 0; row < GridSize; ++row)
        for (int column = 0; column < GridSize; ++column)
            pixels[row][column] =
                static_cast<std::uint8_t>(GetPixel(PickedTile.x1 + column, PickedTile.y1 + row));
    const std::array<std::uint8_t, IconFileBytes> icon = EncodeIcon(pixels);

    const std::string name = IconName + ".ico";
    DosFile file;
    // A name the file system refuses is the user's mistake, not the machine's: the program goes on.
    if (!SaveNameAcceptable(IconName) || DosCreate(name, file) != 0) {
        FillBlock(0, 450, 515, 460, 0);
        RefusalTone();
        return;
    }
    int progressX = 2;
    for (std::size_t i = 0; i < icon.size(); ++i) {
        WriteByte(file, icon[i], name);
        if (IconSectionOf(static_cast<int>(i) + 1) != IconSection::Pixels) continue;
        SetColor(1);
        Line(progressX, 452, progressX, 458);
        ++progressX;
        Delay(10);
    }
    if (const int error = DosClose(file); error != 0) RunError(error, "cannot close the icon file", name);
    FillBlock(0, 450, 515, 460, 0);
}

void ExportTile(const Rect& tile) {
    MarkTile(tile);
    NameBox();
    if (!IconName.empty()) WriteIconFile();
    UnmarkTile(tile);
}

} // namespace

// Works from whatever the screen shows: any position whose two frame corners are dark grey is a tile.
// The cursor stays hidden from the hit until the menu shows it again.
void ExportIcon() {
    if (FileCount == 0) return;
    ShowStatus(PickTileHint);
    PickedTile = {0, 0, 0, 0};
    MouseSetXRange(5, 630);
    MouseSetYRange(5, 430);
    MouseSetPosition(320, 100);
    MouseSetCursorShape();
    MouseShow();
    for (;;) {
        MouseRead(Mouse);
        if (Mouse.left) {
            for (int row = 0; row < TileRows; ++row) {
                for (int column = 0; column < TileColumns; ++column) {
                    const Rect tile = TileAt(column, row);
                    // Strict: the active area of a tile is its inner 30 x 30 pixels.
                    if (!StrictlyInside(tile, PositionOf(Mouse))) continue;
                    PickedTile = tile;
                    MouseHide();
                    if (TileFrameThere(tile)) {
                        ExportTile(tile);
                        return;
                    }
                }
            }
        }
        MouseShow();
        if (Mouse.right) {
            MouseHide();
            return;
        }
    }
}

} // namespace tegelzet
