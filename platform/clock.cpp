// Emulated time. Waits, polls and drawing each add their cost and hand the new time to the host, which
// answers with the time the clock takes over (it may be ahead when real time ran faster).
#include "platform/clock.h"

#include "platform/host.h"

#include <algorithm>

namespace {

// What drawing cost on a PC of the programs' day (a 386 with a plain VGA card). A call that puts pixels
// on the screen pays for its clipping and for programming the VGA's registers; a call that sets nothing
// (a colour or style change, a pixel read, a shape clipped away) costs only the call itself; every pixel
// set adds its share of the four-plane write.
constexpr std::int64_t DrawingCallCostNs = 90'000;
constexpr std::int64_t StateCallCostNs = 15'000;
constexpr std::int64_t PixelSetCostNs = 100;
constexpr std::int64_t PollCostUs = 1'000;

// The generator's fixed start: the same sequence on every run.
constexpr std::uint64_t RandomSeed = 0x853C49E6748FEA9Bull;
constexpr std::uint64_t RandomMultiplier = 6364136223846793005ull;
constexpr std::uint64_t RandomIncrement = 1442695040888963407ull;

struct ClockState {
    std::int64_t nowUs = 0;
    std::int64_t drawingNs = 0; // drawing cost not yet a whole microsecond
    unsigned toneHz = 0;
    std::uint64_t random = RandomSeed;
    bool videoRefresh = true;
};

ClockState& Clock() {
    static ClockState state;
    return state;
}

void AdvanceTo(std::int64_t targetUs, bool idlePoll) {
    ClockState& c = Clock();
    c.nowUs = HostAdvance(targetUs, idlePoll);
}

// A permuted congruential generator (32-bit output from 64-bit state).
std::uint32_t NextRandom() {
    ClockState& c = Clock();
    const std::uint64_t old = c.random;
    c.random = old * RandomMultiplier + RandomIncrement;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<unsigned>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

} // namespace

std::int64_t ClockNowMs() {
    return Clock().nowUs / 1000;
}
std::int64_t ClockNowUs() {
    return Clock().nowUs;
}

void Delay(unsigned ms) {
    AdvanceTo(Clock().nowUs + static_cast<std::int64_t>(ms) * 1000, false);
}

void ChargePoll(bool sawInput) {
    AdvanceTo(Clock().nowUs + PollCostUs, !sawInput);
}

void ChargeGraphicsCall(std::int64_t pixelsSet) {
    ClockState& c = Clock();
    c.drawingNs += pixelsSet > 0 ? DrawingCallCostNs + pixelsSet * PixelSetCostNs : StateCallCostNs;
    const std::int64_t wholeUs = c.drawingNs / 1000;
    c.drawingNs %= 1000;
    AdvanceTo(c.nowUs + wholeUs, false);
}

void Sound(unsigned hz) {
    if (hz == Clock().toneHz) return;
    Clock().toneHz = hz;
    HostTone(hz);
}

void NoSound() {
    Sound(0);
}

int Random(int range) {
    if (range <= 0) return 0;
    // Rejection keeps every value equally likely whatever the range.
    const auto span = static_cast<std::uint32_t>(range);
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    std::uint32_t value = NextRandom();
    while (value >= limit) value = NextRandom();
    return static_cast<int>(value % span);
}

void RandomReset() {
    Clock().random = RandomSeed;
}

void ClockReset() {
    Clock() = ClockState{};
}

void SetVideoRefresh(bool on) {
    Clock().videoRefresh = on;
}
bool VideoRefreshEnabled() {
    return Clock().videoRefresh;
}
