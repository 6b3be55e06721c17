// The page's import entry, a module of its own so that it works while no program runs: what a dropped
// file becomes (kept as it is, or made into an image file and an icon as the batch converter's to-ktp
// --fit makes them, or refused), the names DOS can hold for the results, and PNG previews.
// The JS side (import.mjs) moves bytes in and out through the functions exported here.
#include "ktpico/import.h"
#include "names/dos_name.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

Imported imported;
std::vector<std::uint8_t> previewOut;
std::string names;

} // namespace

extern "C" {

// What bytes become: an ImportOutcome, with the made files and the note (what it was, or why it was
// refused).
EMSCRIPTEN_KEEPALIVE int ktp_import_read(const std::uint8_t* data, std::size_t size) {
    imported = ImportBytes(std::span(data, size));
    return static_cast<int>(imported.outcome);
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_import_image() {
    return imported.image.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t ktp_import_image_size() {
    return imported.image.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_import_icon() {
    return imported.icon.data();
}
EMSCRIPTEN_KEEPALIVE std::size_t ktp_import_icon_size() {
    return imported.icon.size();
}
EMSCRIPTEN_KEEPALIVE const char* ktp_import_note() {
    return imported.note.c_str();
}

// Names DOS can hold for the lines of wanted, after the lines of taken, which keep theirs: the answer
// is one line each for wanted.
EMSCRIPTEN_KEEPALIVE const char* ktp_import_names(const char* taken, const char* wanted) {
    std::vector<std::string> all;
    std::size_t takenCount = 0;
    for (const char* list : {taken, wanted}) {
        std::string line;
        for (const char* p = list;; ++p) {
            if (*p == '\n' || *p == '\0') {
                if (!line.empty()) all.push_back(line);
                line.clear();
                if (*p == '\0') break;
            } else {
                line += *p;
            }
        }
        if (list == taken) takenCount = all.size();
    }
    const auto dos = DosNamesOf(all);
    names.clear();
    for (std::size_t i = takenCount; i < dos.size(); ++i) names += dos[i] + "\n";
    return names.c_str();
}

// A PNG of an image file or icon of ours, each pixel scale x scale, as to-png makes it; its size, 0 when
// the bytes are neither.
EMSCRIPTEN_KEEPALIVE std::size_t ktp_preview(const std::uint8_t* data, std::size_t size, int scale) {
    previewOut = PreviewPng(std::span(data, size), scale);
    return previewOut.size();
}
EMSCRIPTEN_KEEPALIVE const std::uint8_t* ktp_preview_bytes() {
    return previewOut.data();
}

} // extern "C"
