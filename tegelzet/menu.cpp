#include "tegelzet/menu.h"

#include "kit/mouse_interface.h"
#include "kit/widgets.h"
#include "platform/clock.h"
#include "platform/graph.h"

#include <vector>

namespace {

MouseState MenuMouse;

// The drawn button is the hit rectangle grown by 5 pixels on every side.
void DrawMenuButton(const MenuButton& button, Point origin, int face, int labelColour, bool pressed) {
    const Rect r = Grown(Offset(button.hit, origin), 5);
    if (pressed)
        DrawPressedButton(r.x1, r.y1, r.x2, r.y2, button.label, face, labelColour);
    else
        DrawButton(r.x1, r.y1, r.x2, r.y2, button.label, face, labelColour);
}

// Polls until a left press lands inside a hit rectangle; the chosen button is animated pressed, then
// raised with its chosen label colour. No poll waits for a release: a held button chooses at once.
std::uint8_t WaitForChoice(const MenuConfig& config, Point origin) {
    std::uint8_t selection = 0;
    for (;;) {
        MouseShow();
        MouseRead(MenuMouse);
        if (!MenuMouse.left) continue;
        selection = 0;
        for (const MenuButton& button : config.buttons) {
            if (!StrictlyInside(Offset(button.hit, origin), PositionOf(MenuMouse))) continue;
            selection = button.command;
            MouseHide();
            DrawMenuButton(button, origin, config.faceColour, config.chosenLabelColour, true);
            Delay(500);
            DrawMenuButton(button, origin, config.faceColour, config.chosenLabelColour, false);
            Delay(200);
        }
        if (selection != 0) return selection;
    }
}

} // namespace

void MenuPass(const MenuConfig& config) {
    const Point origin = *config.origin;
    OpenWindow(origin.x + config.windowX1, origin.y + config.windowY1, origin.x + config.windowX2,
               origin.y + config.windowY2, config.bodyColour, config.frameColour, config.title);
    for (const MenuButton& button : config.buttons)
        DrawMenuButton(button, origin, config.faceColour, config.labelColour, false);
    MouseSetXRange(origin.x + config.cursorXMin, origin.x + config.cursorXMax);
    MouseSetYRange(origin.y + config.cursorYMin, origin.y + config.cursorYMax);
    MouseSetPosition(origin.x + config.cursorStartX, origin.y + config.cursorStartY);
    if (!config.hint.empty() && config.showHint) config.showHint(config.hint, config.hintColour);

    std::uint8_t selection = WaitForChoice(config, origin);

    CloseWindow(origin.x + config.windowX1, origin.y + config.windowY1);
    MouseHide();
    if (config.runCommand) config.runCommand(selection);
}

void RunMenu(const MenuConfig& config) {
    for (;;) MenuPass(config);
}

// The outline is the window face without its shadow, 136 x 126 pixels. The cursor starts where the
// window was just closed; the menu hid the cursor twice, so this one show leaves it hidden and only the
// outline follows the mouse.
void MoveMenuWithin(Point& origin, const MoveLimits& limits) {
    MouseSetXRange(limits.xMin, limits.xMax);
    MouseSetYRange(limits.yMin, limits.yMax);
    MouseSetPosition(origin.x + 100, origin.y + 100);
    MouseShow();
    do {
        MouseRead(MenuMouse);
        const int x = MenuMouse.x, y = MenuMouse.y;
        std::vector<std::uint8_t> under = SaveRegion(x, y, x + 135, y + 125);
        SetColor(15);
        Rectangle(x, y, x + 135, y + 125);
        Delay(50);
        PutImage(x, y, under, NormalPut);
    } while (!MenuMouse.left);
    origin = {MenuMouse.x - 100, MenuMouse.y - 100};
}
