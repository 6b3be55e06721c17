#pragma once
// The mouse driver's button word as the hosts report it: bit 0 left, bit 1 right, bit 2 middle.
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::uint16_t ButtonLeft = 1;
inline constexpr std::uint16_t ButtonRight = 2;
inline constexpr std::uint16_t ButtonMiddle = 4;

// The bit of a button by the name a replay script uses.
inline std::optional<std::uint16_t> ButtonNamed(std::string_view name) {
    if (name == "left") return ButtonLeft;
    if (name == "right") return ButtonRight;
    if (name == "middle") return ButtonMiddle;
    return std::nullopt;
}
