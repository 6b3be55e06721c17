#pragma once
// TEGELZET's main menu: VIEW, SAVE, CHDIR, INFO, MOVE and EXIT, with its hint in the status line.
namespace tegelzet {

[[noreturn]] void MainMenu();
// MOVE: the outline follows the mouse within 5..480 x 5..330, above the status line.
void MoveMenu();
// EXIT: the dissolve, back to the directory the program was started in, exit code 0.
[[noreturn]] void ExitProgram();

} // namespace tegelzet
