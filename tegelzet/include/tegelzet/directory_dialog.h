#pragma once
// CHDIR: the directory dialog with TEGELZET's prompt; an accepted path is shown in the status line.
namespace tegelzet {

void DirectoryDialog();

} // namespace tegelzet
