#pragma once
// The pseudo-random source as the machine sees it at power-on.
#include "platform/random.h"

// The sequence from its start, as at the machine's power-on.
void RandomReset();
