// The window host's input: the desktop's pointer, buttons and keys become the mouse driver's position and
// button word and the key buffer's codes; the events are fetched here, with the waits for them.
#include "hosts/host_buttons.h"
#include "hosts/host_cp437.h"
#include "hosts/host_keys.h"
#include "platform/host.h"
#include "platform/host/keyboard.h"
#include "platform/host/mouse.h"
#include "private/host_window_internal.h"
#include "private/host_window_system.h"

#include <algorithm>
#include <string_view>

namespace window_host {
namespace {

// Whatever the display library read ahead while drawing is fetched at least this often.
constexpr std::int64_t StragglerPumpUs = 100'000;

long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::uint16_t ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return ButtonLeft;
    case SDL_BUTTON_RIGHT:
        return ButtonRight;
    case SDL_BUTTON_MIDDLE:
        return ButtonMiddle;
    default:
        return 0;
    }
}

void ToggleFullScreen() {
    SDL_Window* window = Host().window;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Host().shown.stale = true;
}

// Keys that carry no text. Typed characters come as text input, so the keyboard layout is respected.
void KeyDown(const SDL_Keysym& key, bool repeat) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    // The host's own keys, which the program never sees, act once per press, not again while held.
    const bool fullScreenKey = alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER);
    const bool screenshotKey = ctrl && key.sym == SDLK_F5;
    if (fullScreenKey || screenshotKey) {
        if (repeat) return;
        if (fullScreenKey)
            ToggleFullScreen();
        else
            TakeScreenshot();
        return;
    }
    if (ctrl && key.scancode == SDL_SCANCODE_PAUSE) return KeyboardPushCtrlBreak();
    if (ctrl && key.sym == SDLK_c) return KeyboardPushCtrlC();
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyboardPush(KeyEnter);
    case SDLK_BACKSPACE:
        return KeyboardPush(KeyBackspace);
    case SDLK_ESCAPE:
        return KeyboardPush(KeyEscape);
    case SDLK_TAB:
        return KeyboardPush(KeyTab);
    default:
        break;
    }
    struct Extended {
        SDL_Keycode sym;
        std::uint8_t scan;
    };
    static constexpr Extended extended[] = {
        {SDLK_UP, ScanUp},       {SDLK_DOWN, ScanDown}, {SDLK_LEFT, ScanLeft},
        {SDLK_RIGHT, ScanRight}, {SDLK_HOME, ScanHome}, {SDLK_END, ScanEnd},
    };
    for (const Extended& e : extended)
        if (e.sym == key.sym) return KeyboardPushExtended(e.scan);
    // SDL numbers F1 to F10 one after another, as the PC does.
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F10)
        return KeyboardPushExtended(ScanFunction(static_cast<int>(key.sym - SDLK_F1) + 1));
}

void TextInput(const char* text) {
    const std::string_view utf8(text);
    std::size_t pos = 0;
    while (pos < utf8.size())
        if (const auto code = Cp437FromUnicode(NextUtf8(utf8, pos))) KeyboardPush(*code);
}

void HandleEvent(const SDL_Event& event) {
    WindowState& w = Host();
    switch (event.type) {
    case SDL_QUIT:
        HostExit(0);
    case SDL_MOUSEMOTION:
        PointerAt(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        PointerAt(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            w.buttons |= ButtonBit(event.button.button);
        else
            w.buttons &= static_cast<std::uint16_t>(~ButtonBit(event.button.button));
        MouseDriverButtons(w.buttons);
        break;
    case SDL_KEYDOWN:
        KeyDown(event.key.keysym, event.key.repeat != 0);
        break;
    case SDL_TEXTINPUT:
        TextInput(event.text.text);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            HostExit(0);
        case SDL_WINDOWEVENT_ENTER: {
            // The pointer may come in standing still: take its place now, not at its first move.
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            PointerAt(x, y);
            break;
        }
        case SDL_WINDOWEVENT_LEAVE:
            w.pointerOverPicture = false;
            SDL_ShowCursor(SDL_ENABLE);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Buttons let go elsewhere would otherwise stay held for ever.
            w.buttons = 0;
            MouseDriverButtons(0);
            break;
        default:
            w.shown.stale = true;
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace

void PointerAt(int windowX, int windowY) {
    WindowState& w = Host();
    const SDL_Rect picture = PictureInWindow();
    const long long x = FloorDiv(static_cast<long long>(windowX - picture.x) * ScreenWidth, picture.w);
    const long long y = FloorDiv(static_cast<long long>(windowY - picture.y) * ScreenHeight, picture.h);
    const bool over = x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight;
    if (over != w.pointerOverPicture) {
        w.pointerOverPicture = over;
        // Over the picture the driver's cursor is the pointer; over the borders the desktop's is.
        SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
    }
    // The desktop's pointer is never moved nor held: the driver's position follows it, clamped to the
    // range the program set, and waits at the range's edge while the pointer goes on.
    MouseDriverMotion(static_cast<int>(std::clamp<long long>(x, 0, ScreenWidth - 1)),
                      static_cast<int>(std::clamp<long long>(y, 0, ScreenHeight - 1)));
}

void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    Host().pacing.lastTurnUs = RealUs();
}

// Sleeps up to timeoutMs, waking at once for an event. On X11 the host sleeps on the display
// connection itself: SDL's own wait looks at its queues several times on every wake, which is most
// of what an idle program would cost. Whatever the display library read ahead while drawing is
// fetched after every frame and, to be sure, at least every StragglerPumpUs.
void WaitForEvents(int timeoutMs) {
    WindowState& w = Host();
    timeoutMs = std::max(timeoutMs, 1);
    if (w.displayFd >= 0) {
        const bool readable = DisplayReadable(w.displayFd, timeoutMs);
        if (readable || RealUs() - w.pacing.lastTurnUs >= StragglerPumpUs) DrainEvents();
        return;
    }
    SDL_Event event;
    // A wait that timed out has just looked at everything there is: no second look needed.
    if (!SDL_WaitEventTimeout(&event, timeoutMs)) return;
    HandleEvent(event);
    DrainEvents();
}

} // namespace window_host
