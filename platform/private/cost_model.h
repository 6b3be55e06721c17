#pragma once
// What the machine's own work costs in emulated time: a poll of the mouse or the keyboard, and each
// graphics call. Charged by the devices themselves, so it is platform's own (private/).
#include <cstdint>

// A poll: one millisecond. sawInput tells the window host whether the program found something new,
// so an idle program can block on events instead of spinning.
void ChargePoll(bool sawInput);

// A graphics call: a fixed cost per call plus a cost per pixel set.
void ChargeGraphicsCall(std::int64_t pixelsSet);
