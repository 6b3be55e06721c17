#pragma once
// The PC speaker: one tone or silence. Only a change reaches the host.
void Sound(unsigned hz);
void NoSound();
