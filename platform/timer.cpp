// Emulated time and what the machine's work costs in it. Waits, polls and drawing each add their cost
// and hand the new time to the host, which answers with the time the clock takes over (it may be ahead
// when real time ran faster).
#include "platform/host/timer.h"

#include "platform/host.h"
#include "private/cost_model.h"

namespace {

// What drawing cost on a PC of the programs' day (a 386 with a plain VGA card). A call that puts pixels
// on the screen pays for its clipping and for programming the VGA's registers; a call that sets nothing
// (a colour or style change, a pixel read, a shape clipped away) costs only the call itself; every pixel
// set adds its share of the four-plane write.
constexpr std::int64_t DrawingCallCostNs = 90'000;
constexpr std::int64_t StateCallCostNs = 15'000;
constexpr std::int64_t PixelSetCostNs = 100;
constexpr std::int64_t PollCostUs = 1'000;

struct TimerState {
    std::int64_t nowUs = 0;
    std::int64_t drawingNs = 0; // drawing cost not yet a whole microsecond
};

TimerState& Timer() {
    static TimerState state;
    return state;
}

void AdvanceTo(std::int64_t targetUs, bool idlePoll) {
    Timer().nowUs = HostAdvance(targetUs, idlePoll);
}

} // namespace

std::int64_t ClockNowMs() {
    return Timer().nowUs / 1000;
}
std::int64_t ClockNowUs() {
    return Timer().nowUs;
}

void Delay(unsigned ms) {
    AdvanceTo(Timer().nowUs + static_cast<std::int64_t>(ms) * 1000, false);
}

void ChargePoll(bool sawInput) {
    AdvanceTo(Timer().nowUs + PollCostUs, !sawInput);
}

void ChargeGraphicsCall(std::int64_t pixelsSet) {
    TimerState& t = Timer();
    t.drawingNs += pixelsSet > 0 ? DrawingCallCostNs + pixelsSet * PixelSetCostNs : StateCallCostNs;
    const std::int64_t wholeUs = t.drawingNs / 1000;
    t.drawingNs %= 1000;
    AdvanceTo(t.nowUs + wholeUs, false);
}

void TimerPowerOn() {
    Timer() = TimerState{};
}
