#include "demo/demo.h"

#include "kit/mouse_interface.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"
#include "platform/speaker.h"
#include "platform/timer.h"
#include "platform/video_refresh.h"

#include <string>

namespace demo {

namespace {

constexpr int TypedY = 460;

// Keys: digits end the program with that exit code, Escape with 0; v switches the video refresh, p puts
// the cursor in the middle, g confines it to a frame, t beeps; any other key is shown in the bottom row.
void HandleKey(int& typedX, bool& refresh) {
    const std::uint8_t key = ReadKey();
    if (key >= '1' && key <= '9') DosTerminate(key - '0');
    if (key == 27) {
        CloseGraph();
        DosTerminate(0);
    }
    switch (key) {
    case 'v':
        refresh = !refresh;
        SetVideoRefresh(refresh);
        return;
    case 'p':
        MouseSetPosition(320, 240);
        return;
    case 'g':
        MouseSetXRange(100, 539);
        MouseSetYRange(100, 379);
        return;
    case 't':
        Sound(880);
        Delay(200);
        NoSound();
        return;
    default:
        break;
    }
    const std::string shown = key == 0 ? std::string("#") : std::string(1, static_cast<char>(key));
    SetColor(10);
    OutTextXY(typedX, TypedY, shown);
    typedX = typedX + 8 > ScreenWidth - 8 ? 0 : typedX + 8;
}

} // namespace

void Program() {
    MouseInit();
    SetCtrlBreakCheck(true);
    RegisterBGIdriver();
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");

    ClearViewPort();
    for (int colour = 0; colour < 16; ++colour) {
        SetFillStyle(SolidFill, colour);
        Bar(colour * 40, 0, colour * 40 + 39, 39);
    }
    SetColor(15);
    OutTextXY(8, 48, "DEMO");
    MouseSetCursorShape();
    MouseShow();

    MouseState mouse;
    int typedX = 0;
    bool refresh = true;
    bool sounding = false;
    for (;;) {
        MouseRead(mouse);
        if (mouse.left) {
            MouseHide();
            SetFillStyle(SolidFill, 14);
            Bar(mouse.x - 2, mouse.y - 2, mouse.x + 2, mouse.y + 2);
            MouseShow();
        }
        if (mouse.right != sounding) {
            sounding = mouse.right;
            if (sounding)
                Sound(440);
            else
                NoSound();
        }
        if (KeyPressed()) HandleKey(typedX, refresh);
    }
}

} // namespace demo
