#pragma once
// The BIOS video-refresh control: while off the monitor shows black, video memory can still be
// written. On at the machine's power-on.
void SetVideoRefresh(bool on);
