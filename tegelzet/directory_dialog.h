#pragma once
// The directory dialog mechanism: a box in which the user types a path; an accepted path becomes the
// current directory and, with "\" behind it, the path prefix. Both programs run it with their own values.
#include <string>
#include <string_view>

struct DirectoryDialogConfig {
    std::string* pathPrefix = nullptr;
    std::string_view secondPrompt;
    int secondPromptX = 0;
    // The path display after an accepted change: a block of this colour, then the path as shadow text
    // at its top-left corner.
    int displayX1 = 0, displayY1 = 0, displayX2 = 0, displayY2 = 0;
    int displayColour = 0;
};

void RunDirectoryDialog(const DirectoryDialogConfig& config);
