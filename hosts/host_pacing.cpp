// The real-time pacing both showing hosts share.
#include "hosts/host_pacing.h"

#include "platform/host/graph.h"

#include <algorithm>

namespace {

constexpr int IdleWaitMs = 10;
// How far real time may run ahead before the clock gives up the lost time instead of catching up.
constexpr std::int64_t MaxLagUs = 50'000;

// How long a wait may last: up to the next frame when one is waiting to be shown, else up to cap.
int WaitMs(const PacingState& state, const PacingHost& host, std::int64_t realUs, std::int64_t capMs) {
    std::int64_t ms = capMs;
    if (host.framePending()) ms = std::min(ms, (state.lastPresentUs + FrameIntervalUs - realUs + 999) / 1000);
    return static_cast<int>(std::clamp<std::int64_t>(ms, 0, 1000));
}

} // namespace

std::int64_t PacedAdvance(PacingState& state, const PacingHost& host, std::int64_t nowUs, bool idlePoll) {
    std::int64_t realUs = host.realUs();
    bool waitedForUser = false;
    if (nowUs - realUs > AheadSlackUs) {
        // Ahead of real time: the outside world has the time until then, still answered and shown.
        while ((realUs = host.realUs()) < nowUs) {
            const int ms = static_cast<int>((nowUs - realUs + 999) / 1000);
            host.wait(WaitMs(state, host, realUs, ms));
            host.presentIfDue(host.realUs());
        }
    } else if (idlePoll && VideoGeneration() == state.videoAtIdlePoll) {
        // Polled without drawing since the last empty poll: the program waits for the user. Waiting
        // for input here instead of returning at once is what keeps a waiting program cheap.
        if (state.idleSinceUs < 0) state.idleSinceUs = realUs;
        const bool longIdle = host.longIdleWaitMs > 0 && realUs - state.idleSinceUs >= host.longIdleAfterUs;
        host.wait(std::max(WaitMs(state, host, realUs, longIdle ? host.longIdleWaitMs : IdleWaitMs), 1));
        waitedForUser = true;
    } else if (realUs - state.lastTurnUs >= host.turnIntervalUs) {
        host.turn();
    }
    if (idlePoll) state.videoAtIdlePoll = VideoGeneration();
    if (!waitedForUser) state.idleSinceUs = -1;
    realUs = host.realUs();
    host.presentIfDue(realUs);
    // Emulated time stays the schedule: the few milliseconds a wait oversleeps are not adopted, or a
    // run of short waits (the 10 ms pace of an icon write) would drift slower and slower. Only time
    // spent waiting for the user, or a real stall, moves the clock on to real time.
    if (waitedForUser || realUs - nowUs > MaxLagUs) return std::max(nowUs, realUs);
    return nowUs;
}
