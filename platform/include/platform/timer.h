#pragma once
// Emulated time: every wait of the programs goes through here, and the host decides what a
// microsecond is (virtual in the replay host, real in the window host).
#include <cstdint>

// Milliseconds and microseconds since the machine was switched on, in emulated time.
std::int64_t ClockNowMs();
std::int64_t ClockNowUs();

void Delay(unsigned ms);
