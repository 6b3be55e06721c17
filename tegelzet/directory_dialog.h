#pragma once
// The directory dialog mechanism: a box in which the user types a path; an accepted path becomes the
// current directory and, with "\" behind it, the path prefix. A refused path is answered with a tone
// and typed again; an empty text ends the dialog and empties the prefix. Both programs run it with
// their own values; every default below is TEGELZET's.
#include <string>
#include <string_view>

struct DirectoryDialogConfig {
    std::string* pathPrefix = nullptr;
    std::string_view secondPrompt = "DE PASCAL ICONS.KTP STAAN";
    int secondPromptX = 219;
    // The path display after an accepted change: a block of this colour, then the path as shadow text
    // at its top-left corner.
    int displayX1 = 0, displayY1 = 470, displayX2 = 180, displayY2 = 479;
    int displayColour = 0;
    // The most characters the prefix holds: the typed path (at most 28) and its "\".
    std::size_t prefixLength = 30;
};

void RunDirectoryDialog(const DirectoryDialogConfig& config);

// The dialog's answer to a refused path, 500 Hz for 500 ms; SAVE answers a refused name with it too.
void RefusalTone();
