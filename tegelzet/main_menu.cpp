/*
 * Ties the six menu buttons to the program's screens: a button's number goes through RunMenu to
 * RunCommand, which calls the matching procedure. MenuOrigin is shared between the menu and MOVE.
 */
#include "tegelzet/main_menu.h"

#include "kit/exit_dissolve.h"
#include "kit/menu_move.h"
#include "kit/menu_window.h"
#include "tegelzet/directory_dialog.h"
#include "tegelzet/export.h"
#include "tegelzet/gallery.h"
#include "tegelzet/info.h"
#include "tegelzet/state.h"
#include "tegelzet/status.h"

#include <array>
#include <cstdint>

namespace tegelzet {

namespace {

// Hit rectangles are 50 by 20, in columns 65 apart and rows 35 apart. Each last number must match
// a case in RunCommand; an unmatched one does nothing.
constexpr std::array<MenuButton, 6> MenuButtons{{
    {"VIEW", {110, 125, 160, 145}, 1},
    {"SAVE", {175, 125, 225, 145}, 2},
    {"CHDIR", {110, 160, 160, 180}, 3},
    {"INFO", {175, 160, 225, 180}, 4},
    {"MOVE", {110, 195, 160, 215}, 5},
    {"EXIT", {175, 195, 225, 215}, 6},
}};

// The outline's top-left corner stays on the screen, above the status line.
constexpr Rect MoveArea{5, 5, 480, 330};

void RunCommand(std::uint8_t command) {
    switch (command) {
    case 1:
        ImageGallery();
        break;
    case 2:
        ExportIcon();
        break;
    case 3:
        DirectoryDialog();
        break;
    case 4:
        InfoScreen();
        break;
    case 5:
        MoveMenu();
        break;
    case 6:
        ExitProgram();
    default:
        break;
    }
}

} // namespace

// The menu holds MenuOrigin's address, not a copy, so a later change of position shows through it.
void MainMenu() {
    MenuConfig menu;
    menu.origin = &MenuOrigin;
    menu.title = "HOOFDMENU";
    menu.buttons = MenuButtons;
    menu.layout = SixButtonMenu;
    menu.hint = MenuHint.text;
    menu.hintColour = MenuHint.colour;
    menu.showHint = ShowStatus;
    menu.runCommand = RunCommand;
    RunMenu(menu);
}

void MoveMenu() {
    MoveMenuWithin(MenuOrigin, SixButtonMenu.window, MoveArea);
}

// StartDirectory would not do: it keeps 30 characters, so a 40-character path loses its last 10.
void ExitProgram() {
    ExitProgramTo(FullStartDirectory);
}

} // namespace tegelzet
