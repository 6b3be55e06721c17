#pragma once
// TEGELZET's state and procedures under their established names. The state lives for the whole run;
// start-up (program.cpp) gives it its first values.
#include "kit/geometry.h"
#include "kit/mouse_interface.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tegelzet {

inline constexpr int NameTableSize = 999;
// Everything above the status line.
inline constexpr Rect WorkArea{0, 0, 639, 460};

extern std::string StartDirectory;     // the first 30 characters of the start directory
extern std::string FullStartDirectory; // what EXIT changes back to, however long it is
extern std::string PathPrefix;         // empty, or the last accepted path followed by "\"
extern std::string ImageExtension;     // ".ktp"
extern Point MenuOrigin;
extern std::array<std::string, NameTableSize> NameTable; // entries 1 to FileCount at [0 .. FileCount - 1]
extern int FileCount;
extern std::string IconName; // at most 8 characters; empty means no file is written
extern MouseState Mouse;     // overwritten by every poll

// The banner of 30 glyphs on the title and the info screen, its top line at y.
void DrawBanner(int y);

void TitleScreen();
[[noreturn]] void MainMenu();
void MoveMenu();
void ImageGallery();
void ScanDirectory();
void ExportIcon();
void DirectoryDialog();
void InfoScreen();
[[noreturn]] void ExitProgram();
void ShowStatus(std::string_view text, int colour);

} // namespace tegelzet
