// The window host's speaker: a square wave through SDL's audio device, faded in and out so that a tone
// never clicks, and the device paused while there is nothing to hear.
#include "platform/host.h"
#include "private/host_window_internal.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace window_host {
namespace {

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

ToneState& Tone() {
    static ToneState state;
    return state;
}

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

} // namespace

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

void CloseAudio() {
    WindowState& w = Host();
    if (w.audio != 0) SDL_CloseAudioDevice(w.audio);
    w.audio = 0;
}

} // namespace window_host

void HostTone(unsigned hz) {
    using namespace window_host;
    WindowState& w = Host();
    Tone().targetHz.store(hz);
    if (w.audio != 0 && hz != 0 && w.audioPaused) {
        SDL_PauseAudioDevice(w.audio, 0);
        w.audioPaused = false;
    }
    // Where no sound device opened, a tone shows in the title for as long as it sounds.
    if (w.audio == 0 && w.open && hz != w.titleToneHz) {
        w.titleToneHz = hz;
        ShowTitle();
    }
}
