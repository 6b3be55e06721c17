#pragma once
// The directory dialog mechanism: a box in which the user types a path; an accepted path becomes the
// current directory and, with "\" behind it, the path prefix. A refused path is answered with the
// refusal tone and typed again; an empty text ends the dialog and empties the prefix. Each program runs
// it with its own values.
#include "kit/geometry.h"

#include <cstddef>
#include <string>
#include <string_view>

struct DirectoryDialogConfig {
    std::string* pathPrefix = nullptr;
    std::string_view secondPrompt;
    int secondPromptX = 0;
    // The path display after an accepted change: a block of this colour, then the path as shadow text
    // at its top-left corner.
    Rect display;
    int displayColour = 0;
    // The most characters the prefix holds: the typed path (at most 28) and its "\".
    std::size_t prefixLength = 0;
};

void RunDirectoryDialog(const DirectoryDialogConfig& config);
