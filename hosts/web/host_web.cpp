// The browser host: the machine on a page's canvas, with the page's pointer, keys, Web Audio and a
// C:\ kept in the browser's storage. Its browser half is host_web.js; the two meet through the few
// functions declared below. The programs' waits yield to the browser (Asyncify) where the window host
// sleeps, so a program that waits for the user costs the page next to nothing.
#include "hosts/web/host_web.h"

#include "hosts/host_buttons.h"
#include "hosts/host_cp437.h"
#include "hosts/host_keys.h"
#include "hosts/host_monitor.h"
#include "hosts/host_pacing.h"
#include "hosts/host_palette.h"
#include "platform/host.h"
#include "platform/host/graph.h"
#include "platform/host/keyboard.h"
#include "platform/host/mouse.h"
#include "platform/machine.h"
#include "platform/timer.h"
#include "platform/video_refresh.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The browser half (host_web.js).
extern "C" {
void ktp_web_present(const std::uint32_t* rgba);
// Sleeps up to ms, waking early when the page has input for the machine.
void ktp_web_wait(int ms);
// A test's pause: reports the emulated time and sleeps until the test asks for a later one, which it
// returns (negative: run freely from now on).
double ktp_web_hold(double nowMs);
bool ktp_web_test_mode();
// Hands the page's queued pointer input to the machine.
void ktp_web_pump();
// The speaker: hz, or 0 for silence, at the emulated time in whole milliseconds (for the tests).
void ktp_web_tone(unsigned hz, double nowMs);
void ktp_web_title(const char* name);
// Whether the page is out of sight (another tab, a minimised window).
bool ktp_web_hidden();
}

namespace {

// The screen colours as a canvas pixel's bytes R, G, B, A (a little-endian word).
constexpr std::array<std::uint32_t, 16> CanvasColours() {
    std::array<std::uint32_t, 16> words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto& c = ScreenColours[i];
        words[i] =
            0xFF000000u | static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.r;
    }
    return words;
}
constexpr std::array<std::uint32_t, 16> CanvasRgba = CanvasColours();

// The page numbers its buttons 0 left, 1 middle, 2 right.
std::uint16_t ButtonBit(int pageButton) {
    switch (pageButton) {
    case 0:
        return ButtonLeft;
    case 1:
        return ButtonMiddle;
    case 2:
        return ButtonRight;
    default:
        return 0;
    }
}

// The keys that carry no text, by the page's names; F5 is the page's own (reload) and stays with the
// browser.
struct PageKey {
    std::string_view name;
    bool extended; // the code is a scan code, read as 0 followed by it
    std::uint8_t code;
};
constexpr PageKey PageKeys[] = {
    {"Enter", false, KeyEnter},      {"Backspace", false, KeyBackspace}, {"Escape", false, KeyEscape},
    {"Tab", false, KeyTab},          {"ArrowUp", true, ScanUp},          {"ArrowDown", true, ScanDown},
    {"ArrowLeft", true, ScanLeft},   {"ArrowRight", true, ScanRight},    {"Home", true, ScanHome},
    {"End", true, ScanEnd},          {"F1", true, ScanFunction(1)},      {"F2", true, ScanFunction(2)},
    {"F3", true, ScanFunction(3)},   {"F4", true, ScanFunction(4)},      {"F6", true, ScanFunction(6)},
    {"F7", true, ScanFunction(7)},   {"F8", true, ScanFunction(8)},      {"F9", true, ScanFunction(9)},
    {"F10", true, ScanFunction(10)},
};

// ---- pacing ----

// A program that has waited this long for the user waits in longer steps: the page's input ends a wait
// at once, so that costs no response, and a browser timer's every wake does cost.
constexpr std::int64_t LongIdleAfterUs = 500'000;
constexpr int LongIdleWaitMs = 100;
// A program that computes for longer than this without waiting still gives the page a turn, so that
// the picture, the pointer and the file panel stay alive.
constexpr std::int64_t YieldIntervalUs = 16'000;

struct WebState {
    std::string name;
    bool testMode = false;
    std::int64_t holdUs = 0; // test mode: the next pause
    double startMs = 0;
    PacingState pacing; // lastTurnUs: the page's last turn
    ShownFrame shown;
    std::uint16_t buttons = 0;
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight);
    std::vector<std::uint32_t> rgba = std::vector<std::uint32_t>(ScreenWidth * ScreenHeight);
};

WebState& Host() {
    static WebState state;
    return state;
}

std::int64_t RealUs() {
    return static_cast<std::int64_t>((emscripten_get_now() - Host().startMs) * 1000.0);
}

bool WebFramePending() {
    return FramePending(Host().shown);
}

void Present(std::int64_t realUs) {
    WebState& w = Host();
    MonitorPicture(w.frame);
    for (std::size_t i = 0; i < w.frame.size(); ++i) w.rgba[i] = CanvasRgba[w.frame[i] & 15];
    ktp_web_present(w.rgba.data());
    w.pacing.lastPresentUs = realUs;
    FrameShown(w.shown);
}

void PresentIfDue(std::int64_t realUs) {
    if (realUs - Host().pacing.lastPresentUs < FrameIntervalUs || !WebFramePending()) return;
    Present(realUs);
}

// Every turn given to the page may bring input.
void Wait(int ms) {
    ktp_web_wait(ms);
    Host().pacing.lastTurnUs = RealUs();
    ktp_web_pump();
}

constexpr PacingHost WebPacing{
    .realUs = RealUs,
    .framePending = WebFramePending,
    .presentIfDue = PresentIfDue,
    .wait = Wait,
    .turn = [] { Wait(0); },
    .turnIntervalUs = YieldIntervalUs,
    .longIdleAfterUs = LongIdleAfterUs,
    .longIdleWaitMs = LongIdleWaitMs,
};

// Under a test the clock is the schedule alone, as in the replay tool: nothing real moves it, and the
// program pauses at the times the test asks for, its picture shown as it is at that moment.
std::int64_t TestAdvance(std::int64_t nowUs) {
    WebState& w = Host();
    if (w.holdUs >= 0 && nowUs >= w.holdUs) {
        Present(RealUs());
        const double nextMs = ktp_web_hold(static_cast<double>(nowUs) / 1000.0);
        w.holdUs = nextMs < 0 ? -1 : static_cast<std::int64_t>(nextMs * 1000.0);
        w.pacing.lastTurnUs = RealUs();
        ktp_web_pump();
    } else if (RealUs() - w.pacing.lastTurnUs >= YieldIntervalUs) {
        Wait(0);
        PresentIfDue(RealUs());
    }
    return nowUs;
}

} // namespace

// ---- the page's input, handed over by host_web.js ----

extern "C" {

EMSCRIPTEN_KEEPALIVE void WebHostPointer(int x, int y) {
    MouseDriverMotion(std::clamp(x, 0, ScreenWidth - 1), std::clamp(y, 0, ScreenHeight - 1));
}

EMSCRIPTEN_KEEPALIVE void WebHostButton(int pageButton, int down) {
    WebState& w = Host();
    const std::uint16_t bit = ButtonBit(pageButton);
    w.buttons = down ? (w.buttons | bit) : (w.buttons & static_cast<std::uint16_t>(~bit));
    MouseDriverButtons(w.buttons);
}

// Buttons let go outside the page would otherwise stay held for ever.
EMSCRIPTEN_KEEPALIVE void WebHostReleaseAll() {
    Host().buttons = 0;
    MouseDriverButtons(0);
}

// One key: a named key, or the text it types (UTF-8). Returns whether the machine took it, so that the
// page leaves every other key to the browser.
EMSCRIPTEN_KEEPALIVE int WebHostKey(const char* key, int ctrl) {
    const std::string_view name(key);
    if (ctrl) {
        if (name == "Pause" || name == "Cancel") return KeyboardPushCtrlBreak(), 1;
        if (name == "c" || name == "C") return KeyboardPushCtrlC(), 1;
        return 0;
    }
    for (const PageKey& k : PageKeys) {
        if (k.name != name) continue;
        if (k.extended)
            KeyboardPushExtended(k.code);
        else
            KeyboardPush(k.code);
        return 1;
    }
    std::size_t pos = 0;
    if (name.empty()) return 0;
    const char32_t c = NextUtf8(name, pos);
    if (pos != name.size()) return 0; // a name such as "Shift", not a character
    const auto code = Cp437FromUnicode(c);
    if (code) KeyboardPush(*code);
    // A character code page 437 lacks is still the program's key: the page must not act on it.
    return 1;
}

} // extern "C"

void WebHostStart(std::string_view programName) {
    WebState& w = Host();
    w.name = std::string(programName);
    ktp_web_title(w.name.c_str());
    w.testMode = ktp_web_test_mode();
    MachinePowerOn({});
    w.startMs = emscripten_get_now();
    w.pacing.lastTurnUs = 0;
    Present(0);
}

std::int64_t HostAdvance(std::int64_t nowUs, bool idlePoll) {
    WebState& w = Host();
    if (w.testMode) return TestAdvance(nowUs);

    const std::int64_t realUs = RealUs();
    if (nowUs - realUs > AheadSlackUs && ktp_web_hidden()) {
        // A hidden page's timers fire at most once a second, which would stretch every short wait (the
        // 10 ms pace of an icon write) to a second. Nobody watches it: the program runs ahead, and real
        // time counts as having kept up.
        w.startMs -= static_cast<double>(nowUs - realUs) / 1000.0;
    }
    return PacedAdvance(w.pacing, WebPacing, nowUs, idlePoll);
}

void HostTone(unsigned hz) {
    ktp_web_tone(hz, static_cast<double>(ClockNowUs() / 1000));
}

void HostExit(int code) {
    MachineAtExit();
    std::fflush(stdout);
    std::fflush(stderr);
    // The page keeps what the monitor showed at the end: black after EXIT, the screen at a failure.
    Present(RealUs());
    // The page hears of it (Module.onExit) and offers a fresh start; this instance is done.
    emscripten_force_exit(code);
}

void HostTextMode() {
    // The text screen is black on the page: the next frame shows it.
    Host().shown.stale = true;
}
