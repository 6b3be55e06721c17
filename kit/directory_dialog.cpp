/*
 * Asks for a directory in a box drawn over the screen, asking again until the entry is empty or
 * the change of directory succeeds, then puts the covered pixels back.
 */
#include "kit/directory_dialog.h"

#include "kit/refusal_tone.h"
#include "kit/text_entry.h"
#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/graph.h"

#include <cstdint>
#include <vector>

namespace {

void DrawDialogBox(std::string_view secondPrompt, int secondPromptX) {
    FillBlock(180, 295, 455, 365, 1);
    // The field's bevel, then the box's own.
    DrawBevelPair({190, 315, 445, 345}, {180, 295, 455, 365}, 9, 0);
    ShadowText(207, 300, "GEEF VOLEDIGE PADNAAM WAARIN", 0, 6, 8, 1);
    ShadowText(secondPromptX, 350, secondPrompt, 0, 6, 8, 1);
}

} // namespace

void RunDirectoryDialog(const DirectoryDialogConfig& config) {
    // The caller's own string, so the pointer must not be null.
    std::string& prefix = *config.pathPrefix;
    // Taken before the box is drawn, or the box itself would be saved.
    std::vector<std::uint8_t> under = SaveRegion(180, 295, 455, 365);
    DrawDialogBox(config.secondPrompt, config.secondPromptX);
    const TextField field{&prefix, 28, 205, 327, 335, 195, 320, 440, 340};
    for (;;) {
        TextEntry(field);
        // An empty text keeps the current directory; the empty prefix means that directory too.
        if (prefix.empty()) break;
        if (ChangeDirectory(prefix) != 0) {
            RefusalTone();
            continue;
        }
        const Rect& display = config.display;
        FillBlock(display.x1, display.y1, display.x2, display.y2, config.displayColour);
        // Drawn before the separator is added: C:\TP is shown as such but kept as C:\TP\, cut to
        // prefixLength.
        ShadowText(display.x1, display.y1, prefix, 0, 11, 8, 1);
        prefix += '\\';
        if (prefix.size() > config.prefixLength) prefix.resize(config.prefixLength);
        break;
    }
    // Both ways out of the loop come here; the corner must match the one saved above.
    PutImage(180, 295, under, NormalPut);
}
