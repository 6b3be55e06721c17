#include "rastrum/save.h"

#include "kit/refusal_tone.h"
#include "kit/save_name.h"
#include "kit/widgets.h"
#include "platform/dos.h"
#include "platform/runtime.h"
#include "rastrum/state.h"

#include <string>

namespace rastrum {

void SaveImage() {
    const auto buffer = SaveRegion(IconBox.x1, IconBox.y1, IconBox.x2, IconBox.y2);
    const std::string name = BaseName + ".ktp";
    DosFile file;
    // A name the user typed that cannot become a file is refused with the tone; the program goes on.
    if (!SaveNameAcceptable(BaseName) || DosCreate(name, file) != 0) {
        RefusalTone();
        return;
    }
    if (const int error = DosBlockWrite(file, buffer); error != 0) RunError(error, "write failed", name);
    if (const int error = DosClose(file); error != 0) RunError(error, "close failed", name);
}

} // namespace rastrum
