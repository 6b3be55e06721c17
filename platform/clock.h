#pragma once
// Emulated time, the speaker, the pseudo-random source, the video refresh switch and the drawing cost
// model. Every wait of the programs goes through here; the host decides what a microsecond is.
#include <cstdint>

// Milliseconds since the program started, in emulated time.
std::int64_t ClockNowMs();
std::int64_t ClockNowUs();

void Delay(unsigned ms);
// A poll of the mouse or the keyboard: one millisecond. sawInput tells the window host whether the
// program found something new, so an idle program can block on events instead of spinning.
void ChargePoll(bool sawInput);

// The drawing cost model: a fixed cost per graphics call plus a cost per pixel set.
void ChargeGraphicsCall(std::int64_t pixelsSet);

void Sound(unsigned hz);
void NoSound();

// Pseudo-random integer 0 <= r < range, the same sequence on every run (never seeded from the clock).
int Random(int range);
void RandomReset();

// A machine switched on afresh: time 0, silence, the random sequence from its start, video refresh on.
// The host calls it before the program starts; the host's own clock is its business.
void ClockReset();

// The BIOS video-refresh control: while off the monitor shows black, video memory can still be written.
void SetVideoRefresh(bool on);
bool VideoRefreshEnabled();
