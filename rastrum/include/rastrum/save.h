#pragma once
// SAVE: writes what IconBox shows as the 518-byte image file BaseName + ".ktp" in the current directory.
namespace rastrum {

void SaveImage();

} // namespace rastrum
