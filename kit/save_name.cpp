/*
 * Judges a typed name by its characters alone, without touching the disk.
 */
#include "kit/save_name.h"

#include <algorithm>

bool SaveNameAcceptable(std::string_view baseName) {
    // An extension alone is no file name.
    if (baseName.empty()) return false;
    constexpr std::string_view reserved = "\\/:*?\"<>|";
    return std::none_of(baseName.begin(), baseName.end(), [&](char c) {
        // As a signed char, codes from 128 up would be negative and count as control characters.
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127 || reserved.find(c) != std::string_view::npos;
    });
}
