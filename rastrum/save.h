#pragma once
// SAVE: writes what IconBox shows as the 518-byte image file BaseName + ".ktp" in the current directory.
#include <string_view>

namespace rastrum {

void SaveImage();
// False for a name that DOS could not create in the current directory: empty, or holding a path
// separator, a wildcard, a reserved character or a control character.
bool FileNameAcceptable(std::string_view baseName);

} // namespace rastrum
