#pragma once
// The PC speaker: one tone or silence. Only a change reaches the host.
void Sound(unsigned hz);
void NoSound();

// Silent, at the machine's power-on (the host is not told: it starts silent too).
void SpeakerPowerOn();
