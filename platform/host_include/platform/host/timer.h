#pragma once
// The clock as the machine sees it at power-on.
#include "platform/timer.h"

// Time 0, at the machine's power-on.
void TimerPowerOn();
