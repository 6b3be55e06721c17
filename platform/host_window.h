#pragma once
// The SDL2 window host: call once before the program starts. When no display can be opened the mouse
// driver counts as absent (and one more line on standard error says why).
#include <string_view>

void WindowHostStart(std::string_view programName);
