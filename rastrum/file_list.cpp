#include "rastrum/file_list.h"

#include "kit/mouse_interface.h"
#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "rastrum/state.h"

#include <string>

namespace rastrum {

namespace {

constexpr int FirstX = 10;
constexpr int FirstY = 70;
constexpr int RowPitch = 17;
constexpr int ColumnPitch = 79;

void EmptyDirectoryMessage() {
    ShadowText(100, 200, "IN DEZE DIRECTORY ZITTEN", 12, 4, 18, 2);
    ShadowText(160, 230, "GEEN WINDOW ICONS", 12, 4, 18, 2);
    ShadowText(200, 322, "DRUK MUISKNOP", 11, 3, 18, 2);
    do {
        MouseRead(Mouse);
    } while (!Mouse.left);
}

void CounterBox() {
    ShadowText(38, 463, "FILES", 0, 11, 8, 1);
    DrawBevel(5, 460, 80, 474, 7, 0);
}

void ListName(int x, int y, int number) {
    FillBlock(9, 463, 35, 473, 8);
    ShadowText(9, 463, std::to_string(number), 0, 11, 8, 1);
    // Not DrawBevel: the bottom edge comes before the left one here, and the left one is drawn upwards.
    SetColor(7);
    Line(x - 5, y - 3, x + 70, y - 3);
    Line(x + 70, y - 3, x + 70, y + 10);
    SetColor(0);
    Line(x - 5, y + 10, x + 70, y + 10);
    Line(x - 5, y + 10, x - 5, y - 3);
    ShadowText(x, y, NameTable[number - 1], 0, 12, 8, 1);
}

// A full page waits: true to go on with the next page, false to leave it on the screen.
bool NextPage() {
    do {
        MouseRead(Mouse);
    } while (!Mouse.left && !Mouse.right);
    if (Mouse.right) return false;
    SetFillStyle(SolidFill, 8);
    Bar(1, 61, 638, 457); // the counter box stays
    return true;
}

} // namespace

void ScanDirectory() {
    for (auto& entry : NameTable) entry.clear();
    FileCount = 0;
    SearchRec search;
    // A directory that does not exist simply finds nothing.
    for (int found = FindFirst(PathPrefix + "*.ico", 0, search); found == 0; found = FindNext(search)) {
        // NameTable has room for 999 names; the rest of a larger directory is not listed.
        if (FileCount == NameTableSize) break;
        NameTable[FileCount] = search.name.substr(0, search.name.find('.'));
        ++FileCount;
    }
}

void FileList() {
    SetFillStyle(SolidFill, 8);
    Bar(1, 61, 638, 478);
    if (FileCount == 0) {
        EmptyDirectoryMessage();
        return;
    }
    int x = FirstX;
    int y = FirstY;
    CounterBox();
    for (int number = 1; number <= FileCount; ++number) {
        ListName(x, y, number);
        y += RowPitch;
        if (y > 460) {
            x += ColumnPitch;
            y = FirstY;
        }
        if (x > 600) {
            if (!NextPage()) return;
            x = FirstX;
            y = FirstY;
        }
    }
}

} // namespace rastrum
