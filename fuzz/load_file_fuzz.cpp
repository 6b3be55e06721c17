// RASTRUM's LOAD of one icon file of arbitrary bytes: it never ends the program, never reads or writes
// outside a buffer, and IconBox shows exactly the pixels that decoding the bytes gives.
#include "formats/icon.h"
#include "fuzz_support.h"
#include "platform/graph.h"
#include "platform/host/keyboard.h"
#include "rastrum/load.h"
#include "rastrum/state.h"

#include <unistd.h>

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzPowerOn();
    FuzzCheck(chdir(FuzzScratchDirectory("load").c_str()) == 0, "the scratch directory is entered");
    rastrum::PathPrefix.clear();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWriteFile("icon.ico", data, size);
    for (const char key : {'I', 'C', 'O', 'N', '\r'}) KeyboardPush(static_cast<std::uint8_t>(key));
    rastrum::LoadIcon();
    FuzzCheck(rastrum::BaseName == "ICON", "the typed name is taken");
    const PixelGrid grid = DecodeIcon(std::span<const std::uint8_t>(data, size)).grid;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            FuzzCheck(GetPixel(rastrum::IconBox.x1 + x, rastrum::IconBox.y1 + y) == grid[y][x],
                      "IconBox shows the decoded pixels");
    return 0;
}
