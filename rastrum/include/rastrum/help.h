#pragma once
// The help text of the title screen and its pager.
#include <array>
#include <string_view>

namespace rastrum {

inline constexpr int HelpLineCount = 16;
extern const std::array<std::string_view, HelpLineCount> HelpText;

// Pages through HelpText four lines at a time on every reading with the left button down; a reading
// with the right button down ends it. Leaves its last reading in Mouse.
void HelpPager();

} // namespace rastrum
