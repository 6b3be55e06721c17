#pragma once
// The browser host: the emulated machine in a web page, paced as the window host paces it. Call once
// before the program starts.
#include <string_view>

void WebHostStart(std::string_view programName);
