#pragma once
// The speaker as the machine sees it at power-on.
#include "platform/speaker.h"

// Silent, at the machine's power-on (the host is not told: it starts silent too).
void SpeakerPowerOn();
