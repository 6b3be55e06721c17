#include "tegelzet/gallery.h"

#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "tegelzet/state.h"
#include "tegelzet/status.h"

#include <cstdint>
#include <vector>

namespace tegelzet {

namespace {

// The largest picture buffer the graphics library can describe.
constexpr std::uint32_t LargestPicture = 65535;

// The whole file in one read. A file that cannot be opened or read, or that is too large to be a
// picture buffer, gives nothing to draw; a file that shrank gives what was there.
std::vector<std::uint8_t> ReadPictureFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    DosFile file;
    if (DosOpenRead(path, file) != 0) return bytes;
    std::uint32_t size = 0;
    if (DosFileSize(file, size) == 0 && size <= LargestPicture) {
        bytes.resize(size);
        std::size_t got = 0;
        if (DosBlockRead(file, bytes, got) != 0) got = 0;
        bytes.resize(got);
    }
    DosClose(file);
    return bytes;
}

// Every file takes its tile position and gets its frame, whatever it holds. PutImage draws only the
// complete rows a short buffer holds; fewer than the two size words is nothing to draw at all.
void DrawTile(Rect tile, const std::string& path) {
    std::vector<std::uint8_t> picture = ReadPictureFile(path);
    const Rect frame = Grown(tile, 2);
    SetColor(8);
    Rectangle(frame.x1, frame.y1, frame.x2, frame.y2);
    if (picture.size() >= 4) PutImage(tile.x1, tile.y1, picture, NormalPut);
}

void WaitForButton(bool leftCounts) {
    do MouseRead(Mouse);
    while (!Mouse.right && !(leftCounts && Mouse.left));
}

// The screen is blank while both tones sound; the texts then appear all at once.
void EmptyDirectoryScreen() {
    VideoRefreshOff();
    Sound(600);
    Delay(200);
    Sound(500);
    Delay(200);
    NoSound();
    DrawBackdrop(WorkArea, InterleaveFill, 8, 1);
    ShadowText(20, 100, "IN DEZE DIRECTORY STAAN GEEN ICONEN", 15, 7, 17, 2);
    ShadowText(155, 130, "MET DE EXTENSIE .KTP", 15, 7, 17, 2);
    ShadowText(20, 160, "KIES EEN ANDERE DIRECTORY MET CHDIR", 15, 7, 17, 2);
    ShadowText(130, 190, "EN PROBEER WEER OPNIEUW", 15, 7, 17, 2);
    VideoRefreshOn();
}

// A full page waits, also when it holds the last file. Returns false when the right button ended the
// paging.
bool DrawTiles() {
    constexpr int PerPage = TileColumns * TileRows;
    for (int entry = 0; entry < FileCount; ++entry) {
        const int place = entry % PerPage;
        DrawTile(TileAt(place % TileColumns, place / TileColumns), PathPrefix + NameTable[entry]);
        if (place == PerPage - 1) {
            ShowStatus(NextPageHint);
            WaitForButton(true);
            if (Mouse.right) return false;
            ClearViewPort();
        }
    }
    return true;
}

} // namespace

Rect TileAt(int column, int row) {
    return {4 + 40 * column, 4 + 40 * row, 35 + 40 * column, 35 + 40 * row};
}

// Names in the order DOS reports them; the table keeps the first 999.
void ScanDirectory() {
    for (std::string& name : NameTable) name.clear();
    FileCount = 0;
    const std::string mask = PathPrefix + "*" + ImageExtension;
    SearchRec search;
    for (int result = FindFirst(mask, 0, search); result == 0 && FileCount < NameTableSize;
         result = FindNext(search))
        NameTable[FileCount++] = search.name;
}

void ImageGallery() {
    ClearViewPort();
    ScanDirectory();
    if (FileCount == 0)
        EmptyDirectoryScreen();
    else if (!DrawTiles())
        return;
    ShowStatus(GalleryEndHint);
    WaitForButton(false);
}

} // namespace tegelzet
