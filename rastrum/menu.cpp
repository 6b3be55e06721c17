#include "rastrum/menu.h"

#include "kit/exit_dissolve.h"
#include "kit/menu_move.h"
#include "kit/menu_window.h"
#include "rastrum/directory_dialog.h"
#include "rastrum/file_list.h"
#include "rastrum/load.h"
#include "rastrum/save.h"
#include "rastrum/state.h"

#include <array>
#include <cstdint>

namespace rastrum {

namespace {

enum Command : std::uint8_t { Load = 1, Save, Chdir, Files, Move, Exit };

constexpr std::array<MenuButton, 6> Buttons{{
    {"LOAD", {110, 125, 160, 145}, Load},
    {"SAVE", {175, 125, 225, 145}, Save},
    {"CHDIR", {110, 160, 160, 180}, Chdir},
    {"FILES", {175, 160, 225, 180}, Files},
    {"MOVE", {110, 195, 160, 215}, Move},
    {"EXIT", {175, 195, 225, 215}, Exit},
}};

// The outline's top-left corner stays below the header band.
constexpr Rect MoveArea{5, 65, 490, 340};

void RunCommand(std::uint8_t command) {
    switch (command) {
    case Load:
        LoadIcon();
        break;
    case Save:
        SaveImage();
        break;
    case Chdir:
        DirectoryDialog();
        break;
    case Files:
        ScanDirectory();
        FileList();
        break;
    case Move:
        MoveMenu();
        break;
    case Exit:
        ExitProgram();
    default:
        break;
    }
}

} // namespace

[[noreturn]] void MainMenu() {
    MenuConfig config;
    config.origin = &MenuOrigin;
    config.title = "HOOFDMENU";
    config.buttons = Buttons;
    config.layout = SixButtonMenu;
    config.runCommand = RunCommand; // no hint: RASTRUM has no status line
    RunMenu(config);
}

void MoveMenu() {
    MoveMenuWithin(MenuOrigin, SixButtonMenu.window, MoveArea);
}

// The full start path, not the 28-character cut, so a deep start directory is found again.
[[noreturn]] void ExitProgram() {
    ExitProgramTo(StartPath);
}

} // namespace rastrum
