#include "picture_files.h"

#include "formats/icon_reader.h"
#include "formats/number_text.h"
#include "system.h"

std::string LengthText(const FileHead& file) {
    return file.lengthUnknown ? "more than " + NumberWithCommas(file.bytes.size()) + " bytes"
                              : NumberWithCommas(file.fileSize) + " bytes";
}

LoadedPicture GridOfImageFile(const FileHead& file) {
    return GridOfImageBytes(file.bytes);
}

LoadedPicture GridOfIconFile(const FileHead& file, const ReadOptions& options) {
    if (file.fileSize > file.bytes.size()) {
        LoadedPicture result;
        result.error = file.lengthUnknown ? "has " + LengthText(file) + ": more than an icon"
                                          : "has " + LengthText(file) + ": more than an icon (at most " +
                                                NumberWithCommas(PictureReadLimit) + ")";
        return result;
    }
    return GridOfIconBytes(file.bytes, options);
}

LoadedPicture GridOfPngFile(const FileHead& file, const ReadOptions& options) {
    if (file.fileSize > file.bytes.size()) {
        LoadedPicture result;
        result.kind = PictureKind::Png;
        result.error = "has " + LengthText(file) + ": more than this reader takes";
        return result;
    }
    return GridOfPngBytes(file.bytes, options);
}

LoadedPicture GridOfAnyFile(const FileHead& file, const ReadOptions& options) {
    const PictureKind kind = KindOfBytes(file.bytes);
    if (file.fileSize > file.bytes.size() && kind != PictureKind::Image)
        return kind == PictureKind::Png ? GridOfPngFile(file, options) : GridOfIconFile(file, options);
    return GridOfAnyBytes(file.bytes, options);
}

std::string WrongCommand(PictureKind kind) {
    // In the order of PictureKind.
    static constexpr const char* Takes[] = {"to-ico converts image files", "to-ktp converts icons",
                                            "to-ktp converts cursors", "from-png converts PNGs"};
    return "this is " + KindName(kind) + "; " + Takes[static_cast<int>(kind)];
}

OutputKind KindOfName(const std::string& path) {
    const auto slash = LastSeparator(path);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return OutputKind::Unknown;
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == "ktp") return OutputKind::Image;
    if (ext == "ico") return OutputKind::Icon;
    if (ext == "png") return OutputKind::Png;
    return OutputKind::Unknown;
}
