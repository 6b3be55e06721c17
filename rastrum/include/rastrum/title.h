#pragma once
// The title screen: the drawing, the animated prompt, the HELP and START buttons.
namespace rastrum {

// Returns when START has been chosen or the middle button has been pressed.
void TitleScreen();
// Animates "DRUK OP LINKER MUISKNOP" until a pass starts with the left button down.
void ClickPrompt();

} // namespace rastrum
