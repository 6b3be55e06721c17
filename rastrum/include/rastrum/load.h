#pragma once
// LOAD: asks for a name, prints the 766 byte values of the icon file and draws its pixels in IconBox.
namespace rastrum {

void LoadIcon();

} // namespace rastrum
