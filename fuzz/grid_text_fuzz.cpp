// The grid text codec over arbitrary text: a refusal names a line of the text, and a grid it
// accepts reads back the same from its own formatting.
#include "formats/grid_text.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedGrid parsed = ParseGridText(text);
    if (parsed.errorLine != 0) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        FuzzCheck(!parsed.error.empty() && parsed.errorLine >= 1 && parsed.errorLine <= lines,
                  "a refusal names a line of the text and says why");
        return 0;
    }
    for (const auto& row : parsed.grid)
        for (const std::uint8_t colour : row) FuzzCheck(colour < 16, "colours are 0 to 15");
    const ParsedGrid again = ParseGridText(FormatGridText(parsed.grid));
    FuzzCheck(again.errorLine == 0 && again.grid == parsed.grid, "a formatted grid reads back the same");
    return 0;
}
