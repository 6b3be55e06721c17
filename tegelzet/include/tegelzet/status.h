#pragma once
// The status line: the band (0, 461) to (639, 479) under every screen, one hint at a time.
#include "kit/geometry.h"

#include <array>
#include <string_view>

namespace tegelzet {

// A hint of the status line: its text, in the small stroked font, and its colour.
struct StatusHint {
    std::string_view text;
    int colour;
};

inline constexpr StatusHint MenuHint{"MAAK EEN KEUS UIT HET MENU", 13};
inline constexpr StatusHint PickTileHint{"KIES EEN TEKENING UIT OM TE SAVEN NAAR EEN WINDOW ICON", 9};
inline constexpr StatusHint FileNameHint{"TYPE EEN FILENAAM IN VAN MAXIMAAL 8 LETTERS(TEKENS)", 10};
inline constexpr StatusHint NextPageHint{"LINKERMUISKNOP = VERVOLG \\ RECHTERMUISKNOP = MENU", 12};
inline constexpr StatusHint GalleryEndHint{"DRUK OP RECHTERMUISKNOP VOOR MENU", 11};
inline constexpr StatusHint InfoHint{"RECHTERMUISKNOP = MENU", 12};
// Every hint the program shows, for the checks that each fits the band.
inline constexpr std::array<StatusHint, 6> StatusHints{MenuHint,     PickTileHint,   FileNameHint,
                                                       NextPageHint, GalleryEndHint, InfoHint};

// Everything above the status line.
inline constexpr Rect WorkArea{0, 0, 639, 460};

void ShowStatus(std::string_view text, int colour);
inline void ShowStatus(const StatusHint& hint) {
    ShowStatus(hint.text, hint.colour);
}

} // namespace tegelzet
