#pragma once
// CHDIR: the directory dialog with RASTRUM's prompt and its path display in the header band.
namespace rastrum {

void DirectoryDialog();

} // namespace rastrum
