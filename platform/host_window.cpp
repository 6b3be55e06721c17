// The window host: the emulated machine in a real SDL2 window, paced to real time. This is the only code
// that talks to SDL; everything it learns goes into the machine through the mouse driver's and the key
// buffer's host calls, and everything it shows comes from video memory and the driver's cursor.
#include "host_window.h"

#include "dos.h"
#include "graph.h"
#include "host.h"
#include "host_cp437.h"
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "video_refresh.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The 16 screen colours as 0xAARRGGBB, the same EGA colours the replay tool's shots carry.
constexpr std::array<std::uint32_t, 16> ScreenArgb = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

constexpr std::int64_t FrameIntervalUs = 1'000'000 / 60;
// Emulated time may run this far ahead of real time before the host sleeps: sleeps have a
// millisecond's grain, and many tiny ones would cost more than they save.
constexpr std::int64_t AheadSlackUs = 2'000;
constexpr std::int64_t PumpIntervalUs = 1'000;
constexpr int IdleWaitMs = 10;
// How far real time may run ahead before the clock gives up the lost time instead of catching up.
constexpr std::int64_t MaxLagUs = 50'000;
constexpr std::int64_t StragglerPumpUs = 100'000;

constexpr int AudioRate = 48'000;
constexpr float ToneAmplitude = 0.06f; // a square wave is loud; the speaker was not
constexpr float RampMs = 4.0f;

struct ToneState {
    std::atomic<unsigned> targetHz{0};
    std::atomic<bool> quiet{true}; // faded out completely: the device may pause
    // Touched only by the audio thread.
    unsigned hz = 0;
    float amplitude = 0;
    double phase = 0;
    int rate = AudioRate;
};

struct WindowState {
    std::string name;
    bool open = false;
    std::string failure; // why no display could be opened
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_AudioDeviceID audio = 0;
    bool audioPaused = true;
    std::chrono::steady_clock::time_point start;
    std::int64_t lastPumpUs = 0;
    std::int64_t lastPresentUs = -FrameIntervalUs;
    bool dirty = true; // the window itself needs a frame (exposed, resized, text mode)
    std::uint64_t shownVideo = 0, shownCursor = 0, handledWarp = 0;
    bool shownDark = false;
    std::uint64_t videoAtIdlePoll = ~0ull;
    std::uint16_t buttons = 0;
    bool pointerOverPicture = false;
    int displayFd = -1; // the X11 connection, when the window lives there
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight);
};

WindowState& Host() {
    static WindowState state;
    return state;
}

ToneState& Tone() {
    static ToneState state;
    return state;
}

volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void OnInterrupt(int sig) {
    interruptSignal = sig;
    // A second Ctrl-C ends the process even if the program never gets back to the host.
    std::signal(sig, SIG_DFL);
}

std::int64_t RealUs() {
    const auto elapsed = std::chrono::steady_clock::now() - Host().start;
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
}

// The picture's place in an area of w x h: the largest whole scale that fits, centred; an area smaller
// than the screen gets the picture shrunk to fit.
SDL_Rect PictureRect(int w, int h) {
    const int scale = std::min(w / ScreenWidth, h / ScreenHeight);
    if (scale >= 1)
        return {(w - ScreenWidth * scale) / 2, (h - ScreenHeight * scale) / 2, ScreenWidth * scale,
                ScreenHeight * scale};
    int pw = w, ph = h;
    if (static_cast<long long>(w) * ScreenHeight > static_cast<long long>(h) * ScreenWidth)
        pw = h * ScreenWidth / ScreenHeight;
    else
        ph = w * ScreenHeight / ScreenWidth;
    return {(w - pw) / 2, (h - ph) / 2, std::max(pw, 1), std::max(ph, 1)};
}

SDL_Rect PictureInWindow() {
    int w = 0, h = 0;
    SDL_GetWindowSize(Host().window, &w, &h);
    return PictureRect(w, h);
}

long long FloorDiv(long long a, long long b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// ---- sound ----

void FillAudio(void* user, Uint8* stream, int length) {
    ToneState& t = *static_cast<ToneState*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int samples = length / static_cast<int>(sizeof(float));
    const unsigned target = t.targetHz.load(std::memory_order_relaxed);
    const float step = ToneAmplitude / (RampMs * static_cast<float>(t.rate) / 1000.0f);
    for (int i = 0; i < samples; ++i) {
        // A change of pitch fades the old one out before the new one fades in: no clicks.
        if (t.hz != target) {
            t.amplitude -= step;
            if (t.amplitude <= 0) {
                t.amplitude = 0;
                t.hz = target;
                t.phase = 0;
            }
        } else if (t.hz != 0) {
            t.amplitude = std::min(ToneAmplitude, t.amplitude + step);
        }
        float sample = 0;
        if (t.hz != 0) {
            sample = t.phase < 0.5 ? t.amplitude : -t.amplitude;
            t.phase += static_cast<double>(t.hz) / t.rate;
            if (t.phase >= 1.0) t.phase -= 1.0;
        }
        out[i] = sample;
    }
    t.quiet.store(t.hz == 0 && t.amplitude == 0, std::memory_order_relaxed);
}

// Sound libraries complain on the standard error stream when a machine has no sound card; for the
// programs that is no error, so their complaints are kept from the user's terminal.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        std::fflush(stderr);
        saved = dup(2);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        dup2(saved, 2);
        close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

void OpenAudio() {
    WindowState& w = Host();
    const QuietStderr quiet;
    // No sound device is no error: the tones are simply not heard.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{};
    want.freq = AudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = FillAudio;
    want.userdata = &Tone();
    SDL_AudioSpec have{};
    w.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (w.audio == 0) {
        // Nor keep the subsystem's device watch running for nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Tone().rate = have.freq > 0 ? have.freq : AudioRate;
}

// The device runs only while there is something to hear, so a silent program costs nothing.
void PauseAudioWhenQuiet() {
    WindowState& w = Host();
    if (w.audio == 0 || w.audioPaused) return;
    if (Tone().targetHz.load() == 0 && Tone().quiet.load()) {
        SDL_PauseAudioDevice(w.audio, 1);
        w.audioPaused = true;
    }
}

// ---- the picture ----

void Present(std::int64_t realUs) {
    WindowState& w = Host();
    const bool dark = !VideoRefreshEnabled() || !GraphActive();
    if (dark) {
        std::fill(w.frame.begin(), w.frame.end(), std::uint8_t{0});
    } else {
        const std::span<const std::uint8_t> video = VideoMemory();
        std::copy(video.begin(), video.end(), w.frame.begin());
        MouseDriverDrawCursor(w.frame);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            const std::uint8_t* source = w.frame.data() + static_cast<std::size_t>(y) * ScreenWidth;
            for (int x = 0; x < ScreenWidth; ++x) row[x] = ScreenArgb[source[x] & 15];
        }
        SDL_UnlockTexture(w.texture);
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    const SDL_Rect target = PictureRect(ow, oh);
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
    SDL_RenderPresent(w.renderer);

    w.lastPresentUs = realUs;
    w.dirty = false;
    w.shownVideo = VideoGeneration();
    w.shownCursor = MouseDriverGeneration();
    w.shownDark = dark;
}

bool FramePending() {
    const WindowState& w = Host();
    const bool dark = !VideoRefreshEnabled() || !GraphActive();
    return w.dirty || dark != w.shownDark ||
           (!dark && (VideoGeneration() != w.shownVideo || MouseDriverGeneration() != w.shownCursor));
}

void DrainEvents();

// Showing a frame talks to the display, which may read events ahead: they are taken in at once.
void PresentIfDue(std::int64_t realUs) {
    if (realUs - Host().lastPresentUs < FrameIntervalUs || !FramePending()) return;
    Present(realUs);
    DrainEvents();
}

// ---- input ----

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
    MouseDriverMotion(static_cast<int>(std::clamp<long long>(x, 0, ScreenWidth - 1)),
                      static_cast<int>(std::clamp<long long>(y, 0, ScreenHeight - 1)));
}

// The driver moved its cursor itself (set-position, a range that clamped it): the real pointer follows,
// so the two never part. Only while the pointer is over the picture: the host never drags the pointer
// back from the rest of the desktop.
void FollowDriverWarp() {
    WindowState& w = Host();
    const std::uint64_t warp = MouseDriverWarpGeneration();
    if (warp == w.handledWarp) return;
    w.handledWarp = warp;
    if (!w.pointerOverPicture || SDL_GetMouseFocus() != w.window) return;
    const MouseCursorView cursor = MouseDriverCursor();
    const SDL_Rect picture = PictureInWindow();
    // The middle of the screen pixel's area, which maps back to that same pixel.
    const int wx = picture.x + static_cast<int>((2LL * cursor.x + 1) * picture.w / (2 * ScreenWidth));
    const int wy = picture.y + static_cast<int>((2LL * cursor.y + 1) * picture.h / (2 * ScreenHeight));
    SDL_WarpMouseInWindow(w.window, wx, wy);
    DrainEvents();
}

std::uint16_t ButtonBit(Uint8 button) {
    // The driver's button word: bit 0 left, bit 1 right, bit 2 middle.
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

void ToggleFullScreen() {
    SDL_Window* window = Host().window;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Host().dirty = true;
}

// Keys that carry no text. Typed characters come as text input, so the keyboard layout is respected.
void KeyDown(const SDL_Keysym& key) {
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (alt && (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER)) return ToggleFullScreen();
    if (ctrl && key.scancode == SDL_SCANCODE_PAUSE) return KeyboardPushCtrlBreak();
    if (ctrl && key.sym == SDLK_c) return KeyboardPushCtrlC();
    switch (key.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyboardPush(13);
    case SDLK_BACKSPACE:
        return KeyboardPush(8);
    case SDLK_ESCAPE:
        return KeyboardPush(27);
    case SDLK_TAB:
        return KeyboardPush(9);
    default:
        break;
    }
    // PC scan codes of the extended keys.
    struct Extended {
        SDL_Keycode sym;
        std::uint8_t scan;
    };
    static constexpr Extended extended[] = {
        {SDLK_UP, 72}, {SDLK_DOWN, 80}, {SDLK_LEFT, 75}, {SDLK_RIGHT, 77}, {SDLK_HOME, 71}, {SDLK_END, 79},
        {SDLK_F1, 59}, {SDLK_F2, 60},   {SDLK_F3, 61},   {SDLK_F4, 62},    {SDLK_F5, 63},   {SDLK_F6, 64},
        {SDLK_F7, 65}, {SDLK_F8, 66},   {SDLK_F9, 67},   {SDLK_F10, 68},
    };
    for (const Extended& e : extended)
        if (e.sym == key.sym) return KeyboardPushExtended(e.scan);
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
        KeyDown(event.key.keysym);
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
            w.dirty = true;
            break;
        }
        break;
    default:
        break;
    }
}

void DrainEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
    Host().lastPumpUs = RealUs();
}

// Sleeps up to timeoutMs, waking at once for an event. On X11 the host sleeps on the display
// connection itself: SDL's own wait looks at its queues several times on every wake, which is most
// of what an idle program would cost. Whatever the display library read ahead while drawing is
// fetched after every frame and, to be sure, at least every StragglerPumpUs.
void WaitForEvents(int timeoutMs) {
    WindowState& w = Host();
    timeoutMs = std::max(timeoutMs, 1);
    if (w.displayFd >= 0) {
        pollfd display{w.displayFd, POLLIN, 0};
        const bool readable = poll(&display, 1, timeoutMs) > 0;
        if (readable || RealUs() - w.lastPumpUs >= StragglerPumpUs) DrainEvents();
        return;
    }
    SDL_Event event;
    // A wait that timed out has just looked at everything there is: no second look needed.
    if (!SDL_WaitEventTimeout(&event, timeoutMs)) return;
    HandleEvent(event);
    DrainEvents();
}

// How long a wait may last: up to the next frame when one is waiting to be shown, else up to cap.
int WaitMs(std::int64_t realUs, std::int64_t capMs) {
    std::int64_t ms = capMs;
    if (FramePending()) ms = std::min(ms, (Host().lastPresentUs + FrameIntervalUs - realUs + 999) / 1000);
    return static_cast<int>(std::clamp<std::int64_t>(ms, 1, 1000));
}

// Whether the renderer is OpenGL without a graphics card behind it (Mesa's llvmpipe and the like, as
// under Xvfb or in a virtual machine).
bool SoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !std::string_view(info.name).starts_with("opengl"))
        return false;
    void* proc = SDL_GL_GetCurrentContext() != nullptr ? SDL_GL_GetProcAddress("glGetString") : nullptr;
    if (proc == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned);
    GetString getString = nullptr;
    std::memcpy(&getString, &proc, sizeof getString);
    constexpr unsigned GlRenderer = 0x1F01;
    const unsigned char* name = getString(GlRenderer);
    if (name == nullptr) return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string_view::npos) return true;
    return false;
}

bool OpenWindow() {
    WindowState& w = Host();
    SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, ScreenWidth, ScreenHeight};
    const int scale = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
    w.window = SDL_CreateWindow(w.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                ScreenWidth * scale, ScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (w.window == nullptr) return false;
    w.renderer = SDL_CreateRenderer(w.window, -1, 0);
    if (w.renderer == nullptr) return false;
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && SoftwareGl(w.renderer)) {
        // OpenGL emulated on the processor costs far more per frame than SDL's own software path
        // drawing straight into the window's shared memory image.
        SDL_DestroyRenderer(w.renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
        if (w.renderer == nullptr) return false;
    }
    w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  ScreenWidth, ScreenHeight);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w.window, &info) && info.subsystem == SDL_SYSWM_X11)
        w.displayFd = ConnectionNumber(info.info.x11.display);
#endif
    return w.texture != nullptr;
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

void WindowHostStart(std::string_view programName) {
    WindowState& w = Host();
    w.name = std::string(programName);
    // Ctrl-C in the terminal stays ours: it ends the program through the host, files cleaned up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    w.start = std::chrono::steady_clock::now();

    const bool started = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (started) w.failure = InvisibleDriverFailure();
    if (!started || !w.failure.empty() || !OpenWindow()) {
        if (w.failure.empty()) w.failure = SDL_GetError();
        SDL_Quit();
        // Without a display there is no mouse: the program says so itself and ends.
        MachinePowerOn({.mouseDriver = MouseDriverKind::Absent});
        return;
    }
    w.open = true;
    MachinePowerOn({});
    w.handledWarp = MouseDriverWarpGeneration();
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

    std::int64_t realUs = RealUs();
    bool waitedForUser = false;
    if (nowUs - realUs > AheadSlackUs) {
        // Ahead of real time: sleep it off, still answering the user and showing frames.
        while ((realUs = RealUs()) < nowUs) {
            const int ms = static_cast<int>((nowUs - realUs + 999) / 1000);
            WaitForEvents(WaitMs(realUs, ms));
            FollowDriverWarp();
            PresentIfDue(RealUs());
        }
    } else if (idlePoll && VideoGeneration() == w.videoAtIdlePoll) {
        // Polled without drawing since the last empty poll: the program waits for the user. Waiting
        // for an event here instead of returning at once is what keeps a waiting program cheap.
        WaitForEvents(WaitMs(realUs, IdleWaitMs));
        waitedForUser = true;
    } else if (realUs - w.lastPumpUs >= PumpIntervalUs) {
        DrainEvents();
    }
    if (idlePoll) w.videoAtIdlePoll = VideoGeneration();
    FollowDriverWarp();
    realUs = RealUs();
    PresentIfDue(realUs);
    PauseAudioWhenQuiet();
    // Emulated time stays the schedule: the few milliseconds a sleep oversleeps are not adopted, or a
    // run of short waits (the 10 ms pace of an icon write) would drift slower and slower. Only time
    // spent waiting for the user, or a real stall, moves the clock on to real time.
    if (waitedForUser || realUs - nowUs > MaxLagUs) return std::max(nowUs, realUs);
    return nowUs;
}

void HostTone(unsigned hz) {
    WindowState& w = Host();
    Tone().targetHz.store(hz);
    if (w.audio != 0 && hz != 0 && w.audioPaused) {
        SDL_PauseAudioDevice(w.audio, 0);
        w.audioPaused = false;
    }
}

void HostExit(int code) {
    WindowState& w = Host();
    MachineAtExit();
    std::fflush(stdout);
    if (!w.failure.empty())
        std::fprintf(stderr, "%s: no display could be opened (%s)\n", w.name.c_str(), w.failure.c_str());
    if (w.audio != 0) SDL_CloseAudioDevice(w.audio);
    SDL_Quit();
    std::exit(code);
}

void HostTextMode() {
    Host().dirty = true;
}
