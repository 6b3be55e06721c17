#include "tegelzet/directory_dialog.h"

#include "kit/directory_dialog.h"
#include "tegelzet/state.h"

namespace tegelzet {

// An accepted path is shown at the start of the status line.
void DirectoryDialog() {
    DirectoryDialogConfig dialog;
    dialog.pathPrefix = &PathPrefix;
    dialog.secondPrompt = "DE PASCAL ICONS.KTP STAAN";
    dialog.secondPromptX = 219;
    dialog.display = {0, 470, 180, 479};
    dialog.displayColour = 0;
    dialog.prefixLength = 30;
    RunDirectoryDialog(dialog);
}

} // namespace tegelzet
