#pragma once
// The title screen, and the banner it shares with the info screen.
namespace tegelzet {

// The banner of 30 glyphs on the title and the info screen, its top line at y.
void DrawBanner(int y);
// Drawn with the refresh off and shown at once; the status line stays free.
void TitleScreen();

} // namespace tegelzet
