#include "rastrum/directory_dialog.h"

#include "kit/directory_dialog.h"
#include "rastrum/state.h"

namespace rastrum {

void DirectoryDialog() {
    DirectoryDialogConfig config;
    config.pathPrefix = &PathPrefix;
    config.secondPrompt = "DE WINDOW ICONS STAAN";
    config.secondPromptX = 227;
    // Where START showed the current directory; only x 10 to 180 are blanked first.
    config.display = {10, 40, 180, 50};
    config.displayColour = 8;
    config.prefixLength = 29; // a 28-character path and its "\"
    RunDirectoryDialog(config);
}

} // namespace rastrum
