#pragma once
// INFO: a full-screen page about the program, left with the right button.
namespace tegelzet {

void InfoScreen();

} // namespace tegelzet
