/*
 * Groups decimal digits in threes from the right, so 1234567 becomes 1,234,567 and 999 stays
 * whole.
 */
#include "formats/number_text.h"

std::string NumberWithCommas(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}
