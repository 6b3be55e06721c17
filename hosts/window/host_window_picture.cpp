// The window host's picture: what the monitor shows, scaled by the host itself into the window's own
// surface at up to 60 frames a second. No renderer: a graphics stack (and, without a graphics card, its
// processor emulation) would cost far more memory and time than drawing a 640 x 480 picture directly.
#include "hosts/host_monitor.h"
#include "hosts/host_palette.h"
#include "platform/host/graph.h"
#include "platform/host/mouse.h"
#include "private/host_window_internal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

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

// A rectangle of screen pixels, both corners included.
struct ScreenBox {
    int x1, y1, x2, y2;
};

// The smallest box that holds every pixel in which the two pictures differ; nothing when they agree.
std::optional<ScreenBox> ChangedBox(const std::vector<std::uint8_t>& shown,
                                    const std::vector<std::uint8_t>& next) {
    ScreenBox box{ScreenWidth, ScreenHeight, -1, -1};
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
        if (std::memcmp(shown.data() + row, next.data() + row, ScreenWidth) == 0) continue;
        int left = 0, right = ScreenWidth - 1;
        while (shown[row + left] == next[row + left]) ++left;
        while (shown[row + right] == next[row + right]) --right;
        box = {std::min(box.x1, left), std::min(box.y1, y), std::max(box.x2, right), y};
    }
    if (box.x2 < 0) return std::nullopt;
    return box;
}

// The first output pixel of screen pixel i when n screen pixels are shown as `span` output pixels:
// output pixel o shows screen pixel floor(o * n / span), growing or shrinking alike.
int OutputStart(int i, int n, int span) {
    return static_cast<int>((static_cast<long long>(i) * span + n - 1) / n);
}

// A window surface of other than 32 bits a pixel (rare today): the whole picture through SDL's own
// scaling blit.
void DrawThroughBlit(SDL_Surface* surface, const SDL_Rect& picture) {
    WindowState& w = Host();
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (screen == nullptr) return;
    for (int y = 0; y < ScreenHeight; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(screen->pixels) + y * screen->pitch);
        for (int x = 0; x < ScreenWidth; ++x)
            row[x] = ScreenArgb(w.next[static_cast<std::size_t>(y) * ScreenWidth + x]);
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_Rect target = picture;
    SDL_BlitScaled(screen, nullptr, surface, &target);
    SDL_FreeSurface(screen);
    SDL_UpdateWindowSurface(w.window);
}

// Draws the box of the picture (w.next) into a 32-bit window surface and shows that part; whole also
// blacks the borders around the picture and shows everything.
void DrawIntoSurface(SDL_Surface* surface, const ScreenBox& box, bool whole) {
    WindowState& w = Host();
    const SDL_Rect picture = PictureRect(surface->w, surface->h);
    if (surface->format->BytesPerPixel != 4) return DrawThroughBlit(surface, picture);
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = SDL_MapRGB(surface->format, ScreenColours[i].r, ScreenColours[i].g, ScreenColours[i].b);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const int ox1 = OutputStart(box.x1, ScreenWidth, picture.w);
    const int ox2 = OutputStart(box.x2 + 1, ScreenWidth, picture.w);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    const auto rowAt = [&](int oy) {
        return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(picture.y + oy) *
                                                             surface->pitch) +
               picture.x;
    };
    for (int y = box.y1; y <= box.y2; ++y) {
        const int oy1 = OutputStart(y, ScreenHeight, picture.h);
        const int oy2 = OutputStart(y + 1, ScreenHeight, picture.h);
        if (oy1 >= oy2) continue; // shrunk away
        std::uint32_t* out = rowAt(oy1);
        const std::uint8_t* source = w.next.data() + static_cast<std::size_t>(y) * ScreenWidth;
        for (int x = box.x1; x <= box.x2; ++x) {
            const std::uint32_t colour = colours[source[x] & 15];
            const int end = OutputStart(x + 1, ScreenWidth, picture.w);
            for (int o = OutputStart(x, ScreenWidth, picture.w); o < end; ++o) out[o] = colour;
        }
        for (int oy = oy1 + 1; oy < oy2; ++oy)
            std::memcpy(rowAt(oy) + ox1, out + ox1,
                        static_cast<std::size_t>(ox2 - ox1) * sizeof(std::uint32_t));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) {
        SDL_UpdateWindowSurface(w.window);
        return;
    }
    const int oy1 = OutputStart(box.y1, ScreenHeight, picture.h);
    const int oy2 = OutputStart(box.y2 + 1, ScreenHeight, picture.h);
    const SDL_Rect part{picture.x + ox1, picture.y + oy1, ox2 - ox1, oy2 - oy1};
    if (part.w > 0 && part.h > 0) SDL_UpdateWindowSurfaceRects(w.window, &part, 1);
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

bool OpenSdlWindow() {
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
    // The window's surface drawn by the processor, not a texture behind a graphics stack.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_GetWindowSurface(w.window) != nullptr;
}

void Present(std::int64_t realUs) {
    WindowState& w = Host();
    MonitorPicture(w.next);
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface != nullptr) {
        const bool whole = w.shown.stale || surface != w.shownSurface || surface->w != w.shownWidth ||
                           surface->h != w.shownHeight;
        const std::optional<ScreenBox> changed =
            whole ? ScreenBox{0, 0, ScreenWidth - 1, ScreenHeight - 1} : ChangedBox(w.frame, w.next);
        if (changed) DrawIntoSurface(surface, *changed, whole);
        w.shownSurface = surface;
        w.shownWidth = surface->w;
        w.shownHeight = surface->h;
    }
    std::swap(w.frame, w.next);

    w.pacing.lastPresentUs = realUs;
    FrameShown(w.shown);
    // Without a surface nothing was shown: the next frame is drawn whole.
    w.shown.stale = surface == nullptr;
}

bool WindowFramePending() {
    return FramePending(Host().shown);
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
    if (realUs - Host().pacing.lastPresentUs < FrameIntervalUs || !WindowFramePending()) return;
    Present(realUs);
    DrainEvents();
}

} // namespace window_host
