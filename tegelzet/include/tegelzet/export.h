#pragma once
// SAVE: the tile clicked in the gallery on the screen, written as the icon file IconName + ".ico".
namespace tegelzet {

void ExportIcon();

} // namespace tegelzet
