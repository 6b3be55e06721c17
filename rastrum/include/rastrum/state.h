#pragma once
// RASTRUM's module state: set up at start-up, live for the whole run.
#include "kit/geometry.h"
#include "kit/mouse_interface.h"

#include <array>
#include <cstddef>
#include <string>

namespace rastrum {

inline constexpr std::size_t StartDirectoryLength = 28;
inline constexpr std::size_t BaseNameLength = 8;
inline constexpr std::size_t PathFieldLength = 28; // PathPrefix holds these and its "\"
inline constexpr int NameTableSize = 999;

// The 32 x 32 pixels of the loaded icon, and the part of the screen that SAVE writes.
inline constexpr Rect IconBox{591, 11, 622, 42};
// The black well around IconBox, cleared for every icon, and its blue frame.
inline constexpr Rect IconWell = Grown(IconBox, 2);
inline constexpr Rect IconFrame = Grown(IconBox, 3);

extern std::string StartDirectory; // the current directory at start-up, cut to 28 characters
extern std::string StartPath;      // the same directory in full, where EXIT returns
extern std::string PathPrefix;     // empty, or the path last accepted by CHDIR followed by "\"
extern Point MenuOrigin;
extern std::string BaseName;                             // the name typed in the last LOAD, without extension
extern std::array<std::string, NameTableSize> NameTable; // entry i (from 1) is NameTable[i - 1]
extern int FileCount;
extern MouseState Mouse; // the one reading every MouseRead overwrites

} // namespace rastrum
