#include "tegelzet/gallery.h"

#include "kit/widgets.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/graph.h"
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
void DrawTile(int x, int y, const std::string& path) {
    std::vector<std::uint8_t> picture = ReadPictureFile(path);
    SetColor(8);
    Rectangle(x - 2, y - 2, x + 33, y + 33);
    if (picture.size() >= 4) PutImage(x, y, picture, NormalPut);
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

// 16 tiles to a row, 11 rows to a page. Returns false when the right button ended the paging.
bool DrawTiles() {
    int x = 4, y = 4;
    for (int entry = 0; entry < FileCount; ++entry) {
        DrawTile(x, y, PathPrefix + NameTable[entry]);
        x += 40;
        if (x > 610) {
            x = 4;
            y += 40;
        }
        if (y > 440) {
            ShowStatus("LINKERMUISKNOP = VERVOLG \\ RECHTERMUISKNOP = MENU", 12);
            WaitForButton(true);
            if (Mouse.right) return false;
            x = 4;
            y = 4;
            ClearViewPort();
        }
    }
    return true;
}

} // namespace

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

// The tiles stay on the screen afterwards: SAVE picks its picture from them.
void ImageGallery() {
    ClearViewPort();
    ScanDirectory();
    if (FileCount == 0)
        EmptyDirectoryScreen();
    else if (!DrawTiles())
        return;
    ShowStatus("DRUK OP RECHTERMUISKNOP VOOR MENU", 11);
    WaitForButton(false);
}

} // namespace tegelzet
