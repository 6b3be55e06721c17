// The interrupt vector table and the few bytes the vectors point at: enough for a program to test
// whether a handler is there (interrupt 21h function 35h, then a look at the handler's first byte).
#include "platform/dos.h"

#include <array>
#include <map>

namespace {

struct VectorTable {
    std::array<FarPointer, 256> vectors{};
    std::map<std::uint32_t, std::uint8_t> memory; // the bytes that vectors point at
};

VectorTable& Table() {
    static VectorTable table;
    return table;
}

std::uint32_t LinearAddress(FarPointer address) {
    return static_cast<std::uint32_t>(address.segment) * 16u + address.offset;
}

} // namespace

FarPointer GetInterruptVector(std::uint8_t number) {
    return Table().vectors[number];
}

void SetInterruptVector(std::uint8_t number, FarPointer target, std::uint8_t firstByte) {
    Table().vectors[number] = target;
    Table().memory[LinearAddress(target)] = firstByte;
}

std::uint8_t PeekByte(FarPointer address) {
    const auto& memory = Table().memory;
    const auto found = memory.find(LinearAddress(address));
    return found == memory.end() ? 0 : found->second;
}
