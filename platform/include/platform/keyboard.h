#pragma once
// The key buffer: a test whether a key is waiting and a read of one character code.
// Enter 13, Backspace 8, Escape 27, Tab 9; an extended key is 0 followed by its PC scan code.
#include <cstdint>

bool KeyPressed();      // one poll: one millisecond
std::uint8_t ReadKey(); // waits (polling) until a key is there
// While the check is on, Ctrl-C or Ctrl-Break at a key read restores the text screen and ends the
// program with exit code 255; while it is off Ctrl-C reads as character 3 and Ctrl-Break is dropped.
void SetCtrlBreakCheck(bool on);
