// DOS names: case folding and the masks the directory search matches; which names DOS holds is names/'s.
#include "platform/dos.h"
#include "platform/dos_internal.h"

#include <algorithm>

// Folds only the 26 ASCII letters. Other bytes, accented letters included, come back unchanged
// whatever the locale.
char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), Upper);
    return result;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Upper(x) == Upper(y); });
}

// Splits at the first dot, so "readme.txt" becomes "README  TXT". Characters beyond 8 and 3 are
// dropped without an error.
std::array<char, 11> FcbForm(std::string_view name) {
    std::array<char, 11> form{};
    form.fill(' ');
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    const auto fill = [&form](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (part[i] == '*') {
                std::fill(form.begin() + static_cast<std::ptrdiff_t>(at + i),
                          form.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
                return;
            }
            form[at + i] = Upper(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return form;
}

// A "?" also accepts the padding blank, so "A?.TXT" matches "A.TXT". The mask must already be in
// FcbForm.
bool MatchesMask(const std::array<char, 11>& mask, std::string_view name) {
    const std::array<char, 11> form = FcbForm(name);
    for (std::size_t i = 0; i < form.size(); ++i)
        if (mask[i] != '?' && mask[i] != form[i]) return false;
    return true;
}
