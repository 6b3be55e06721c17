// The window host's picture: the window and its renderer, and what the monitor shows scaled into it at
// up to 60 frames a second.
#include "host_monitor.h"
#include "host_palette.h"
#include "host_window_internal.h"
#include "mouse.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace window_host {
namespace {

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

void ShowIcon() {
    WindowState& w = Host();
    constexpr int Side = 32;
    if (w.icon.size() != Side * Side) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    for (int y = 0; y < Side; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < Side; ++x) row[x] = ScreenArgb(w.icon[static_cast<std::size_t>(y * Side + x)]);
    }
    SDL_SetWindowIcon(w.window, icon);
    SDL_FreeSurface(icon);
}

} // namespace

SDL_Rect PictureInWindow() {
    int w = 0, h = 0;
    SDL_GetWindowSize(Host().window, &w, &h);
    return PictureRect(w, h);
}

bool OpenWindow() {
    WindowState& w = Host();
    SDL_Rect usable{0, 0, ScreenWidth, ScreenHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, ScreenWidth, ScreenHeight};
    const int fits = std::max(1, std::min(usable.w / ScreenWidth, usable.h / ScreenHeight));
    const int scale = w.options.scale > 0 ? w.options.scale : fits;
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (w.options.fullScreen ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{0});
    w.window = SDL_CreateWindow(w.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                ScreenWidth * scale, ScreenHeight * scale, flags);
    if (w.window == nullptr) return false;
    ShowIcon();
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
    return w.texture != nullptr;
}

void Present(std::int64_t realUs) {
    WindowState& w = Host();
    MonitorPicture(w.frame);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w.texture, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < ScreenHeight; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
            const std::uint8_t* source = w.frame.data() + static_cast<std::size_t>(y) * ScreenWidth;
            for (int x = 0; x < ScreenWidth; ++x) row[x] = ScreenArgb(source[x]);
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
    w.shownDark = MonitorDark();
}

bool FramePending() {
    const WindowState& w = Host();
    const bool dark = MonitorDark();
    return w.dirty || dark != w.shownDark ||
           (!dark && (VideoGeneration() != w.shownVideo || MouseDriverGeneration() != w.shownCursor));
}

void ShowTitle() {
    WindowState& w = Host();
    std::string title = w.name;
    if (!w.titleNote.empty())
        title += " - " + w.titleNote;
    else if (w.titleToneHz != 0)
        title += " - tone " + std::to_string(w.titleToneHz) + " Hz";
    SDL_SetWindowTitle(w.window, title.c_str());
}

void NoteInTitle(const std::string& note, std::int64_t forUs) {
    WindowState& w = Host();
    w.titleNote = note;
    w.titleNoteUntilUs = RealUs() + forUs;
    ShowTitle();
}

void ExpireTitleNote(std::int64_t realUs) {
    WindowState& w = Host();
    if (w.titleNote.empty() || realUs < w.titleNoteUntilUs) return;
    w.titleNote.clear();
    ShowTitle();
}

// Showing a frame talks to the display, which may read events ahead: they are taken in at once.
void PresentIfDue(std::int64_t realUs) {
    if (realUs - Host().lastPresentUs < FrameIntervalUs || !FramePending()) return;
    Present(realUs);
    DrainEvents();
}

} // namespace window_host
