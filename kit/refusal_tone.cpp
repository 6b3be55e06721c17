/*
 * Sounds one fixed tone and holds the caller until it ends.
 */
#include "kit/refusal_tone.h"

#include "platform/speaker.h"
#include "platform/timer.h"

// 500 Hz for 500 ms.
void RefusalTone() {
    Sound(500);
    Delay(500);
    NoSound();
}
