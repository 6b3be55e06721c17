// RASTRUM in a desktop window: the command line read, the window host started, then the program.
#include "hosts/window/host_window.h"
#include "rastrum/program.h"

#include "RastrumIcon.inc"

int main(int argc, char** argv) {
    const WindowProgram program{
        "RASTRUM", "rastrum",
        "Loads an icon (.ico), shows its bytes and its picture, and saves it as an image file.", RastrumIcon};
    const WindowOptions options = WindowCommandLine(program, argc, argv);
    WindowHostStart(program, options);
    rastrum::Program();
}
