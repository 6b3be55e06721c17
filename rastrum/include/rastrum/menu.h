#pragma once
// RASTRUM's main menu: LOAD, SAVE, CHDIR, FILES, MOVE and EXIT, with no hint line.
namespace rastrum {

[[noreturn]] void MainMenu();
// MOVE: the outline follows the mouse within 5..490 x 65..340, so the menu never covers the header band.
void MoveMenu();
// EXIT: the dissolve, back to the directory the program was started in, exit code 0.
[[noreturn]] void ExitProgram();

} // namespace rastrum
