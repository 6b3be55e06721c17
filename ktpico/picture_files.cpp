/*
 * Tells the kind of a file from what follows the last dot of its name: "a.b.PNG" is Png,
 * "a.png.bak" Unknown.
 */
#include "picture_files.h"

#include "formats/icon_reader.h"
#include "system.h"

OutputKind KindOfName(const std::string& path) {
    const std::string name = NameInPath(path);
    const auto dot = name.find_last_of('.');
    // A name such as ".ktp" is all name and has no extension.
    if (dot == std::string::npos || dot == 0) return OutputKind::Unknown;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "ktp") return OutputKind::Image;
    if (ext == "ico") return OutputKind::Icon;
    if (ext == "png") return OutputKind::Png;
    return OutputKind::Unknown;
}
