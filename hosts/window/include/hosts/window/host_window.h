#pragma once
// The SDL2 window host: call once before the program starts. When no display can be opened the mouse
// driver counts as absent (and one more line on standard error says why).
#include <cstdint>
#include <span>
#include <string_view>

// How the window starts, from the command line.
struct WindowOptions {
    bool fullScreen = false;
    int scale = 0; // each screen pixel as scale x scale; 0: the largest whole scale the desktop holds
};

// The program as the desktop sees it.
struct WindowProgram {
    std::string_view title;               // the window's title: "TEGELZET"
    std::string_view command;             // the executable's name, for --help and --version: "tegelzet"
    std::string_view summary;             // one line for --help: what the program does
    std::span<const std::uint8_t> icon{}; // the window's icon: 32 x 32 colour indices, row by row
    std::string_view lists;               // the files the program lists, for the hint on a name: ".ktp"
};

// Reads the command line: --help, --version, --fullscreen, --scale N and an optional DIRECTORY, which
// becomes the current directory (the program's start directory), or FILE, whose directory does. --help and
// --version end the process with 0 after their text; an unknown option or a missing directory ends it with 2
// after one line on standard error, before any window opens.
WindowOptions WindowCommandLine(const WindowProgram& program, int argc, char** argv);

void WindowHostStart(const WindowProgram& program, const WindowOptions& options = {});
