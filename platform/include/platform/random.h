#pragma once
// The pseudo-random source: never seeded from the clock, so every run draws the same sequence.

// Pseudo-random integer 0 <= r < range; 0 for a range below 1.
int Random(int range);
