/*
 * Hands the command-line options to the window host, then enters Program, which never returns to
 * main.
 */
#include "platform/host_window.h"
#include "rastrum/program.h"

int main(int argc, char** argv) {
    const WindowOptions options = WindowCommandLine(
        {"rastrum", "Loads an icon (.ico), shows its bytes and its picture, and saves it as an image file."},
        argc, argv);
    WindowHostStart("RASTRUM", options);
    rastrum::Program();
}
