#pragma once
// The key buffer as the machine and its hosts see it: typed keys go in (no key is ever lost).
#include "platform/keyboard.h"

#include <cstdint>

void KeyboardPush(std::uint8_t code);
void KeyboardPushExtended(std::uint8_t scanCode);
void KeyboardPushCtrlC();
void KeyboardPushCtrlBreak();
void KeyboardClear();
// An empty buffer and the Ctrl-Break check on, at the machine's power-on.
void KeyboardPowerOn();
