#include "kit/exit_dissolve.h"

#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/random.h"
#include "platform/runtime.h"

void ExitProgramTo(std::string_view startDirectory) {
    SetFillStyle(SolidFill, 0);
    // Always all 10,000 blocks, also where the screen is already black; x is drawn before y.
    for (int block = 0; block < 10000; ++block) {
        const int x = Random(639);
        const int y = Random(479);
        Bar(x, y, x + 5, y + 5);
    }
    ClearViewPort();
    if (const int error = ChangeDirectory(startDirectory); error != 0)
        RunError(error, "cannot change back to the start directory", startDirectory);
    CloseGraph();
    DosTerminate(0);
}
