#include "rastrum/directory_dialog.h"

#include "rastrum/state.h"
#include "tegelzet/directory_dialog.h"

namespace rastrum {

void DirectoryDialog() {
    DirectoryDialogConfig config;
    config.pathPrefix = &PathPrefix;
    config.secondPrompt = "DE WINDOW ICONS STAAN";
    config.secondPromptX = 227;
    // Where START showed the current directory; only x 10 to 180 are blanked first.
    config.displayX1 = 10;
    config.displayY1 = 40;
    config.displayX2 = 180;
    config.displayY2 = 50;
    config.displayColour = 8;
    config.prefixLength = 29; // a 28-character path and its "\"
    RunDirectoryDialog(config);
}

} // namespace rastrum
