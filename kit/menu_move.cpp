#include "kit/menu_move.h"

#include "kit/mouse_interface.h"
#include "kit/widgets.h"
#include "platform/graph.h"
#include "platform/timer.h"

#include <cstdint>
#include <vector>

namespace {

MouseState MoveMouse;

} // namespace

// The outline is the window face without its shadow. The cursor starts where the window was just
// closed; the menu hid the cursor twice, so this one show leaves it hidden and only the outline follows
// the mouse.
void MoveMenuWithin(Point& origin, Rect window, Rect limits) {
    const int width = window.x2 - WindowShadowDepth - window.x1;
    const int height = window.y2 - WindowShadowDepth - window.y1;
    MouseSetXRange(limits.x1, limits.x2);
    MouseSetYRange(limits.y1, limits.y2);
    MouseSetPosition(origin.x + window.x1, origin.y + window.y1);
    MouseShow();
    do {
        MouseRead(MoveMouse);
        const int x = MoveMouse.x, y = MoveMouse.y;
        std::vector<std::uint8_t> under = SaveRegion(x, y, x + width, y + height);
        SetColor(15);
        Rectangle(x, y, x + width, y + height);
        Delay(50);
        PutImage(x, y, under, NormalPut);
    } while (!MoveMouse.left);
    origin = {MoveMouse.x - window.x1, MoveMouse.y - window.y1};
}
