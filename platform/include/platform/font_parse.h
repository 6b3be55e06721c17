#pragma once
// Compile-time reading of the font text files (the library's two fonts and the kit's glyph font):
// lines, tokens and numbers. A parser records the first line at fault and a static_assert on it fails
// the build, instead of drawing wrong glyphs.
#include <string_view>

// Index of the first c in text, or text.size(). A plain loop: the library's find does not stay a
// constant expression under the sanitizers.
constexpr std::size_t FindChar(std::string_view text, char c) {
    std::size_t at = 0;
    while (at < text.size() && text[at] != c) ++at;
    return at;
}

struct FontLines {
    std::string_view rest;
    int number = 0; // of the line last taken, from 1

    // Takes the next line that is neither blank nor a comment; false at the end of the text.
    constexpr bool Next(std::string_view& line) {
        while (!rest.empty()) {
            const std::size_t end = FindChar(rest, '\n');
            line = rest.substr(0, end);
            rest = end == rest.size() ? std::string_view{} : rest.substr(end + 1);
            ++number;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
            while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
            if (!line.empty() && line.front() != ';') return true;
        }
        return false;
    }
};

// Splits off the next space-separated token.
constexpr std::string_view NextToken(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const std::size_t end = FindChar(text, ' ');
    const std::string_view token = text.substr(0, end);
    text = text.substr(end);
    return token;
}

// A decimal integer, optionally negative, that is the whole token; false otherwise.
constexpr bool ParseInt(std::string_view token, int& value) {
    bool negative = false;
    if (!token.empty() && token.front() == '-') {
        negative = true;
        token.remove_prefix(1);
    }
    if (token.empty() || token.size() > 6) return false;
    value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    return true;
}
