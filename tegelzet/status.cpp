#include "tegelzet/status.h"

#include "kit/widgets.h"
#include "platform/graph.h"

namespace tegelzet {

// The band (0, 461) to (639, 479) holds one hint at a time in the small stroked font. The text style is
// reset afterwards, since button and window labels assume the default 8 x 8 font.
void ShowStatus(std::string_view text, int colour) {
    SetTextStyle(SmallFont, HorizDir, 6);
    FillBlock(0, 461, 639, 479, 0);
    SetColor(colour);
    OutTextXY(5, 464, text);
    SetTextStyle(DefaultFont, HorizDir, 0);
}

} // namespace tegelzet
