/*
 * Blocks the caller for the tone's whole length, then silences it.
 */
#include "rastrum/refusal.h"

#include "platform/clock.h"

namespace rastrum {

void RefusalTone() {
    Sound(500);
    Delay(500);
    NoSound();
}

} // namespace rastrum
