#pragma once
// How a host that shows the machine in real time paces it. Emulated time is the schedule: a host ahead
// of real time gives its outside world the time until then, showing frames as they come due; a program
// that waits for the user waits for the outside world; one that computes still gives it a turn now and
// then. The host says how to wait and how to show a frame; this knows no window and no page.
#include <cstdint>

// The hosts show at most 60 frames a second.
inline constexpr std::int64_t FrameIntervalUs = 1'000'000 / 60;
// Emulated time may run this far ahead of real time before the host waits: waits have a millisecond's
// grain, and many tiny ones would cost more than they save.
inline constexpr std::int64_t AheadSlackUs = 2'000;

struct PacingState {
    std::int64_t lastTurnUs = 0; // real time of the outside world's last turn (its input taken in)
    std::int64_t lastPresentUs = -FrameIntervalUs;
    std::uint64_t videoAtIdlePoll = ~0ull;
    std::int64_t idleSinceUs = -1; // real time of the first of the current run of waits for the user
};

// What a host does for the pacing, and the little in which hosts differ.
struct PacingHost {
    std::int64_t (*realUs)();
    bool (*framePending)();
    void (*presentIfDue)(std::int64_t realUs);
    // A turn for the outside world of up to ms (0: at once), ending early when input comes.
    void (*wait)(int ms);
    // A turn without waiting, given at most every turnIntervalUs while the program computes.
    void (*turn)();
    std::int64_t turnIntervalUs;
    // Once the program has waited for the user for longIdleAfterUs its waits last up to longIdleWaitMs
    // (0: they stay short).
    std::int64_t longIdleAfterUs;
    int longIdleWaitMs;
};

// One step of the machine's clock, at emulated time nowUs; idlePoll when the program polled input and
// found nothing new. Returns the emulated time to go on from: nowUs, or real time where the program
// waited for the user or real time ran far ahead (a stall).
std::int64_t PacedAdvance(PacingState& state, const PacingHost& host, std::int64_t nowUs, bool idlePoll);
