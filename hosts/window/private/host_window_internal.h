#pragma once
// What the window host's files share: the one window state and the calls between the picture, the input
// and the sound. Only the host_window files include this (and so SDL).
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host_window_system.h"
#include "hosts/host_monitor.h"
#include "hosts/host_pacing.h"
#include "hosts/window/host_window.h"
#include "platform/graph.h"

namespace window_host {

struct WindowState {
    std::string name;
    std::span<const std::uint8_t> icon;
    WindowOptions options;
    bool open = false;
    std::string failure; // why no display could be opened
    SDL_Window* window = nullptr;
    SDL_AudioDeviceID audio = 0;
    bool audioPaused = true;
    unsigned titleToneHz = 0; // the tone the title shows, where no sound device opened
    std::string titleNote;    // shown in the title until titleNoteUntilUs
    std::int64_t titleNoteUntilUs = 0;
    std::chrono::steady_clock::time_point start;
    PacingState pacing; // lastTurnUs: the events last fetched
    ShownFrame shown;   // stale: the window itself needs a whole frame (exposed, resized, text mode)
    std::uint16_t buttons = 0;
    bool pointerOverPicture = false;
    int displayFd = -1; // the X11 connection, when the window lives there
    // The picture shown and the one about to be; the surface it was drawn into, and that surface's size.
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight);
    std::vector<std::uint8_t> next = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight);
    SDL_Surface* shownSurface = nullptr;
    int shownWidth = 0, shownHeight = 0;
};

WindowState& Host();
std::int64_t RealUs();

// Libraries SDL loads complain on the standard error stream of things that are no error for the
// programs (no sound card, no Wayland session); while one of these lives, stderr goes nowhere, so the
// user's terminal shows only what the program and the host say.
struct QuietStderr {
    int saved = -1;
    QuietStderr() {
        std::fflush(stderr);
        saved = dup(2);
        const int null = open(NullDevice(), O_WRONLY);
        if (null >= 0) {
            dup2(null, 2);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

// The picture (host_window_picture.cpp).
bool OpenSdlWindow();
SDL_Rect PictureInWindow();
void Present(std::int64_t realUs);
bool WindowFramePending();
void PresentIfDue(std::int64_t realUs);
// The window's title: the program's name, and the note or the tone of the moment after a dash.
void ShowTitle();
// A note in the title for a while (a screenshot's file name).
void NoteInTitle(const std::string& note, std::int64_t forUs);
void ExpireTitleNote(std::int64_t realUs);

// Input (host_window_input.cpp).
void PointerAt(int windowX, int windowY);
void DrainEvents();
void WaitForEvents(int timeoutMs);

// Ctrl+F5 (host_window_screenshot.cpp).
void TakeScreenshot();

// Sound (host_window_sound.cpp).
void OpenAudio();
void PauseAudioWhenQuiet();
void CloseAudio();

} // namespace window_host
