/*
 * Makes DOS 8.3 names from long file names. DosNameOf splits at the last dot and cleans both
 * halves separately; DosNamesOf does this down a list and settles clashes, the earlier entry
 * keeping its name. The used set lives for one call, so names to avoid must be in the same list.
 */
#include "dos_names_local.h"

#include <algorithm>
#include <set>

namespace {

bool Allowed(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

std::string Cleaned(std::string_view part, std::size_t most) {
    std::string out;
    for (char c : part) {
        if (c == ' ' || c == '.') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        out += Allowed(c) ? c : '_';
        if (out.size() == most) break;
    }
    return out;
}

} // namespace

std::string DosNameOf(std::string_view longName) {
    const std::size_t dot = longName.rfind('.');
    // A leading dot starts no extension: .profile becomes PROFILE.
    const bool hasExtension = dot != std::string_view::npos && dot != 0;
    std::string base = Cleaned(hasExtension ? longName.substr(0, dot) : longName, 8);
    const std::string ext = hasExtension ? Cleaned(longName.substr(dot + 1), 3) : std::string();
    if (base.empty()) base = "_";
    return ext.empty() ? base : base + "." + ext;
}

std::vector<std::string> DosNamesOf(std::span<const std::string> longNames) {
    std::vector<std::string> names;
    std::set<std::string> used;
    for (const std::string& longName : longNames) {
        std::string name = DosNameOf(longName);
        const std::size_t dot = name.find('.');
        const std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot);
        for (int n = 1; used.count(name) != 0 && n < 1000000; ++n) {
            const std::string tail = "~" + std::to_string(n);
            // The base gives way as the number grows: ABCDEFGH.TXT becomes ABCDEF~1.TXT, but with
            // ~10 only five characters stay, ABCDE~10.TXT.
            name = base.substr(0, std::min<std::size_t>(6, 8 - tail.size())) + tail + ext;
        }
        used.insert(name);
        names.push_back(name);
    }
    return names;
}
