// TEGELZET's gallery with one image file of arbitrary bytes: it never ends the program, never reads or
// writes outside a buffer, always frames the tile, and draws a whole 32 x 32 picture as it is.
#include "formats/image_buffer.h"
#include "fuzz_support.h"
#include "platform/graph.h"
#include "platform/host/mouse.h"
#include "tegelzet/gallery.h"
#include "tegelzet/state.h"

#include <unistd.h>

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzPowerOn();
    FuzzCheck(chdir(FuzzScratchDirectory("gallery").c_str()) == 0, "the scratch directory is entered");
    tegelzet::ImageExtension = ".ktp";
    tegelzet::PathPrefix.clear();
    // The right button held: the gallery returns as soon as its one tile is drawn.
    MouseDriverButtons(2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWriteFile("pic.ktp", data, size);
    tegelzet::ImageGallery();
    FuzzCheck(tegelzet::FileCount == 1 && tegelzet::NameTable[0] == "PIC.KTP", "the one file is found");
    FuzzCheck(GetPixel(2, 2) == 8, "the tile is framed in dark grey");
    // A file larger than the largest picture buffer is no picture: its tile stays black.
    if (size > 65535) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                FuzzCheck(GetPixel(4 + x, 4 + y) == 0, "a file too large is not drawn");
        return 0;
    }
    const auto image = UnpackImageBuffer(std::span<const std::uint8_t>(data, size));
    if (image && image->width == 32 && image->height == 32)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                FuzzCheck(GetPixel(4 + x, 4 + y) == image->pixels[static_cast<std::size_t>(y) * 32 + x],
                          "a 32 x 32 picture is drawn as the file holds it");
    return 0;
}
