#pragma once
// The status line: the band (0, 461) to (639, 479) under every screen, one hint at a time.
#include "kit/geometry.h"

#include <string_view>

namespace tegelzet {

// Everything above the status line.
inline constexpr Rect WorkArea{0, 0, 639, 460};

void ShowStatus(std::string_view text, int colour);

} // namespace tegelzet
