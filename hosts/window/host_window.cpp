// The window host: the emulated machine in a real SDL2 window, paced to real time. The host_window files
// are the only code that talks to SDL; everything they learn goes into the machine through the mouse
// driver's and the key buffer's host calls, and everything they show is what the monitor shows.
#include "hosts/window/host_window.h"

#include "platform/host.h"
#include "platform/host/mouse.h"
#include "platform/machine.h"
#include "platform/video_refresh.h"
#include "private/host_window_internal.h"
#include "private/host_window_system.h"

#include <SDL_syswm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace window_host {
namespace {

// While the program computes, the desktop's events are fetched at least this often.
constexpr std::int64_t PumpIntervalUs = 1'000;

constexpr PacingHost WindowPacing{
    .realUs = RealUs,
    .framePending = WindowFramePending,
    .presentIfDue = PresentIfDue,
    .wait = WaitForEvents,
    .turn = DrainEvents,
    .turnIntervalUs = PumpIntervalUs,
    .longIdleAfterUs = 0,
    .longIdleWaitMs = 0,
};

volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void OnInterrupt(int sig) {
    interruptSignal = sig;
    // A second Ctrl-C ends the process even if the program never gets back to the host.
    std::signal(sig, SIG_DFL);
}

// The X11 connection, so that an idle host can sleep on it.
int DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

// When no window system answers, SDL falls back to drivers that show nothing. A program nobody can
// see or reach would wait for a user forever, so that counts as no display unless it was asked for.
std::string InvisibleDriverFailure() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (name != "offscreen" && name != "dummy" && name != "evdev") return {};
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && std::strstr(asked, name.c_str()) != nullptr) return {};
    const char* display = std::getenv("DISPLAY");
    return std::string("no window system answered") +
           (display != nullptr && *display != 0 ? std::string(" at DISPLAY ") + display : std::string());
}

} // namespace

WindowState& Host() {
    static WindowState state;
    return state;
}

std::int64_t RealUs() {
    const auto elapsed = std::chrono::steady_clock::now() - Host().start;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

} // namespace window_host

using namespace window_host;

void WindowHostStart(const WindowProgram& program, const WindowOptions& options) {
    WindowState& w = Host();
    w.name = std::string(program.title);
    w.icon = program.icon;
    w.options = options;
    // Ctrl-C in the terminal stays ours: it ends the program through the host, files cleaned up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The click that brings the window to the front acts, as it does in other desktop programs; SDL
    // would drop a press that comes with the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The desktop matches a window to its menu entry by its class: the program's name, whatever the
    // executable is called (SDL reads this from the environment only; a class set there is kept).
    NameWindowClass(program.command);
    // What the command line had to say (a file the programs will not list) is seen before the window.
    ShowToUser();
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    w.start = std::chrono::steady_clock::now();

    bool started = false, opened = false;
    {
        const QuietStderr quiet;
        started = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (started) w.failure = InvisibleDriverFailure();
        opened = started && w.failure.empty() && OpenSdlWindow();
    }
    if (!opened) {
        if (w.failure.empty()) w.failure = SDL_GetError();
        SDL_Quit();
        // Without a display there is no mouse: the program says so itself and ends.
        MachinePowerOn({.mouseDriver = MouseDriverKind::Absent});
        return;
    }
    w.open = true;
    w.displayFd = DisplayConnection(w.window);
    MachinePowerOn({});
    OpenAudio();
    int x = 0, y = 0;
    SDL_PumpEvents();
    SDL_GetMouseState(&x, &y);
    if (SDL_GetMouseFocus() == w.window) PointerAt(x, y);
    Present(RealUs());
    w.start = std::chrono::steady_clock::now();
}

std::int64_t HostAdvance(std::int64_t nowUs, bool idlePoll) {
    WindowState& w = Host();
    if (interruptSignal != 0) HostExit(128 + interruptSignal);
    if (!w.open) return nowUs;

    const std::int64_t clockUs = PacedAdvance(w.pacing, WindowPacing, nowUs, idlePoll);
    ExpireTitleNote(RealUs());
    PauseAudioWhenQuiet();
    return clockUs;
}

void HostExit(int code) {
    WindowState& w = Host();
    MachineAtExit();
    std::fflush(stdout);
    if (!w.failure.empty())
        std::fprintf(stderr, "%s: no display could be opened (%s)\n", w.name.c_str(), w.failure.c_str());
    CloseAudio();
    SDL_Quit();
    std::exit(code);
}

void HostTextMode() {
    Host().shown.stale = true;
}
