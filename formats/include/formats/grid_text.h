#pragma once
// Grid text: a picture as 32 lines of 32 hex digits, the colour indices of the rows from the top.
#include "formats/pixel_grid.h"

#include <string>
#include <string_view>

// 32 lines of 32 upper-case hex digits, row 0 first.
std::string FormatGridText(const PixelGrid& grid);

struct ParsedGrid {
    PixelGrid grid{};
    int errorLine = 0; // 0 when the text is a grid
    std::string error;
};

// Lines starting with '#' and blank lines are skipped; trailing spaces, tabs and CR are ignored.
ParsedGrid ParseGridText(std::string_view text);
