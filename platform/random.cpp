// The pseudo-random source: a permuted congruential generator (32-bit output from 64-bit state) from a
// fixed start.
#include "platform/host/random.h"

#include <cstdint>

namespace {

constexpr std::uint64_t RandomSeed = 0x853C49E6748FEA9Bull;
constexpr std::uint64_t RandomMultiplier = 6364136223846793005ull;
constexpr std::uint64_t RandomIncrement = 1442695040888963407ull;

struct RandomState {
    std::uint64_t state = RandomSeed;
};

RandomState& Generator() {
    static RandomState state;
    return state;
}

std::uint32_t NextRandom() {
    RandomState& g = Generator();
    const std::uint64_t old = g.state;
    g.state = old * RandomMultiplier + RandomIncrement;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<unsigned>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

} // namespace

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
    Generator() = RandomState{};
}
