#pragma once
// The graphics adapter as the machine and its hosts see it: power-on, whether graphics mode is on,
// and video memory to show.
#include "platform/graph.h"

#include <cstdint>
#include <span>

// The adapter switched on (at the machine's power-on): text mode, black video memory, the library's
// defaults, no font registered. Without a VGA graphics mode cannot be entered.
void GraphPowerOn(bool adapterPresent);
bool GraphActive();

// Video memory for the hosts: ScreenWidth * ScreenHeight colour indices, row-major.
std::span<const std::uint8_t> VideoMemory();
// Bumped on every change of video memory, so a host knows when a new frame is worth showing.
std::uint64_t VideoGeneration();
