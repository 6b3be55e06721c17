// The PC speaker. The host hears of a change only.
#include "platform/host/speaker.h"

#include "platform/host.h"

namespace {

struct SpeakerState {
    unsigned toneHz = 0;
};

SpeakerState& Speaker() {
    static SpeakerState state;
    return state;
}

} // namespace

void Sound(unsigned hz) {
    if (hz == Speaker().toneHz) return;
    Speaker().toneHz = hz;
    HostTone(hz);
}

void NoSound() {
    Sound(0);
}

void SpeakerPowerOn() {
    Speaker() = SpeakerState{};
}
