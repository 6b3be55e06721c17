// TEGELZET in a desktop window: the command line read, the window host started, then the program.
#include "hosts/window/host_window.h"
#include "tegelzet/program.h"

#include "TegelzetIcon.inc"

int main(int argc, char** argv) {
    const WindowProgram program{
        "TEGELZET", "tegelzet",
        "Shows the image files (.ktp) of a directory as tiles and writes a clicked tile as an icon.",
        TegelzetIcon};
    const WindowOptions options = WindowCommandLine(program, argc, argv);
    WindowHostStart(program, options);
    tegelzet::Program();
}
