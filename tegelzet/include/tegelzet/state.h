#pragma once
// TEGELZET's module state: live for the whole run; start-up (program.cpp) gives it its first values.
#include "kit/geometry.h"
#include "kit/mouse_interface.h"

#include <array>
#include <string>

namespace tegelzet {

inline constexpr int NameTableSize = 999;

extern std::string StartDirectory;     // the first 30 characters of the start directory
extern std::string FullStartDirectory; // what EXIT changes back to, however long it is
extern std::string PathPrefix;         // empty, or the last accepted path followed by "\"
extern std::string ImageExtension;     // ".ktp"
extern Point MenuOrigin;
extern std::array<std::string, NameTableSize> NameTable; // entries 1 to FileCount at [0 .. FileCount - 1]
extern int FileCount;
extern std::string IconName; // at most 8 characters; empty means no file is written
extern MouseState Mouse;     // overwritten by every poll

} // namespace tegelzet
