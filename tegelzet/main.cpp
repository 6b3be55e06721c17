/*
 * Reads the window options from the command line, starts the window host with them, then enters
 * Program for good.
 */
#include "platform/host_window.h"
#include "tegelzet/program.h"

int main(int argc, char** argv) {
    const WindowOptions options = WindowCommandLine(
        {"tegelzet",
         "Shows the image files (.ktp) of a directory as tiles and writes a clicked tile as an icon."},
        argc, argv);
    WindowHostStart("TEGELZET", options);
    tegelzet::Program();
}
