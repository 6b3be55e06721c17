#include "kit/menu_window.h"

#include "kit/mouse_interface.h"
#include "kit/widgets.h"
#include "platform/graph.h"
#include "platform/timer.h"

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
    const MenuLayout& look = config.layout;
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
            DrawMenuButton(button, origin, look.faceColour, look.chosenLabelColour, true);
            Delay(500);
            DrawMenuButton(button, origin, look.faceColour, look.chosenLabelColour, false);
            Delay(200);
        }
        if (selection != 0) return selection;
    }
}

} // namespace

void MenuPass(const MenuConfig& config) {
    const Point origin = *config.origin;
    const MenuLayout& look = config.layout;
    const Rect window = Offset(look.window, origin);
    const Rect cursorRange = Offset(look.cursorRange, origin);
    OpenWindow(window.x1, window.y1, window.x2, window.y2, look.bodyColour, look.frameColour, config.title);
    for (const MenuButton& button : config.buttons)
        DrawMenuButton(button, origin, look.faceColour, look.labelColour, false);
    MouseSetXRange(cursorRange.x1, cursorRange.x2);
    MouseSetYRange(cursorRange.y1, cursorRange.y2);
    MouseSetPosition(origin.x + look.cursorStart.x, origin.y + look.cursorStart.y);
    if (!config.hint.empty() && config.showHint) config.showHint(config.hint, config.hintColour);

    std::uint8_t selection = WaitForChoice(config, origin);

    CloseWindow(window.x1, window.y1);
    MouseHide();
    if (config.runCommand) config.runCommand(selection);
}

void RunMenu(const MenuConfig& config) {
    for (;;) MenuPass(config);
}
