#pragma once
// The SDL2 window host: call once before the program starts. When no display can be opened the mouse
// driver counts as absent (and one more line on standard error says why).
#include <string_view>

// How the window starts, from the command line.
struct WindowOptions {
    bool fullScreen = false;
    int scale = 0; // each screen pixel as scale x scale; 0: the largest whole scale the desktop holds
};

// What the command line says about the program, for its --help and --version.
struct WindowProgram {
    std::string_view command; // the executable's name: "tegelzet"
    std::string_view summary; // one line: what the program does
};

// Reads the command line: --help, --version, --fullscreen, --scale N and an optional DIRECTORY, which
// becomes the current directory (the program's start directory). --help and --version end the process
// with 0 after their text; an unknown option or a missing directory ends it with 2 after one line on
// standard error, before any window opens.
WindowOptions WindowCommandLine(const WindowProgram& program, int argc, char** argv);

void WindowHostStart(std::string_view programName, const WindowOptions& options = {});
