// DOS names: which names DOS holds, and how a long name is shortened into one.
#include "names/dos_name.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

// Letters, digits and the punctuation DOS allows; everything else (space, " * + , . / : ; < = > ? [ \ ] |,
// control characters and what is not ASCII) it refuses in a name.
bool DosNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

char UpperOf(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One part of a name (base or extension) as DOS holds it: spaces and dots dropped, a refused character
// replaced; a character of several UTF-8 bytes is one character and becomes one '_'.
std::string DosPartOf(std::string_view part, std::size_t width) {
    std::string result;
    for (std::size_t i = 0; i < part.size() && result.size() < width; ++i) {
        const auto byte = static_cast<unsigned char>(part[i]);
        if (byte == ' ' || byte == '.') continue;
        if ((byte & 0xC0) == 0x80) continue; // a continuation byte: its character is already replaced
        result += DosNameCharacter(part[i]) ? UpperOf(part[i]) : '_';
    }
    return result;
}

struct SplitName {
    std::string_view base;
    std::string_view extension;
};

// The extension follows the last dot, unless that dot has only dots before it (a hidden file's leading
// dot is no extension).
SplitName SplitAtExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find_first_not_of('.') >= dot) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string Joined(const std::string& base, const std::string& extension) {
    return extension.empty() ? base : base + "." + extension;
}

} // namespace

bool IsDosName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    return std::all_of(base.begin(), base.end(), DosNameCharacter) &&
           std::all_of(ext.begin(), ext.end(), DosNameCharacter);
}

bool IsDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    // Windows passes over the blanks that end a name's base, as it does over those that end a name.
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    std::string upper;
    for (const char c : base) upper += UpperOf(c);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' &&
           upper[3] <= '9';
}

std::string DosNameOf(std::string_view longName) {
    const SplitName split = SplitAtExtension(longName);
    std::string base = DosPartOf(split.base, 8);
    // A name of nothing but dropped characters still needs a base, and a device's name a mark that
    // makes it a file's on Windows too.
    if (base.empty() || IsDeviceName(base)) base += "_";
    return Joined(base, DosPartOf(split.extension, 3));
}

std::vector<std::string> DosNamesOf(std::span<const std::string> longNames) {
    std::vector<std::string> names;
    names.reserve(longNames.size());
    std::map<std::string, int> uses;
    for (const std::string& longName : longNames) {
        names.push_back(DosNameOf(longName));
        ++uses[names.back()];
    }
    // Every member of a clash is numbered, the first too, so that which one keeps the plain name never
    // depends on what else is in the batch. A number skips a name that another input already has.
    std::set<std::string> taken(names.begin(), names.end());
    std::map<std::string, int> lastNumber;
    for (std::string& name : names) {
        if (uses[name] < 2) continue;
        const SplitName split = SplitAtExtension(name);
        const std::string base(split.base);
        const std::string extension(split.extension);
        int& number = lastNumber[name];
        std::string numbered;
        do {
            const std::string tail = "~" + std::to_string(++number);
            numbered = Joined(
                base.substr(0, std::min(base.size(), 8 - std::min<std::size_t>(tail.size(), 7))) + tail,
                extension);
        } while (taken.contains(numbered));
        taken.insert(numbered);
        name = numbered;
    }
    return names;
}
