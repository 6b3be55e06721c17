#pragma once
// The PC key codes a host puts into the key buffer for the keys that carry no text. Shared by every host:
// the window's keys, a replay script's `key` names and the browser's keys all become these.
#include <cstdint>
#include <optional>
#include <string_view>

// Character codes.
inline constexpr std::uint8_t KeyEnter = 13;
inline constexpr std::uint8_t KeyBackspace = 8;
inline constexpr std::uint8_t KeyEscape = 27;
inline constexpr std::uint8_t KeyTab = 9;
inline constexpr std::uint8_t KeySpace = 32;

// Scan codes of the extended keys, which the program reads as 0 followed by the scan code.
inline constexpr std::uint8_t ScanUp = 72;
inline constexpr std::uint8_t ScanDown = 80;
inline constexpr std::uint8_t ScanLeft = 75;
inline constexpr std::uint8_t ScanRight = 77;
inline constexpr std::uint8_t ScanHome = 71;
inline constexpr std::uint8_t ScanEnd = 79;
// F1 to F10 follow one another.
inline constexpr std::uint8_t ScanF1 = 59;
inline constexpr std::uint8_t ScanFunction(int n) {
    return static_cast<std::uint8_t>(ScanF1 + n - 1);
}

enum class PcKeyKind : std::uint8_t { Character, Extended, CtrlC, CtrlBreak };

struct PcKey {
    std::string_view name; // as a replay script names it
    PcKeyKind kind;
    std::uint8_t code;
};

inline constexpr PcKey PcKeys[] = {
    {"enter", PcKeyKind::Character, KeyEnter},      {"backspace", PcKeyKind::Character, KeyBackspace},
    {"escape", PcKeyKind::Character, KeyEscape},    {"tab", PcKeyKind::Character, KeyTab},
    {"space", PcKeyKind::Character, KeySpace},      {"up", PcKeyKind::Extended, ScanUp},
    {"down", PcKeyKind::Extended, ScanDown},        {"left", PcKeyKind::Extended, ScanLeft},
    {"right", PcKeyKind::Extended, ScanRight},      {"home", PcKeyKind::Extended, ScanHome},
    {"end", PcKeyKind::Extended, ScanEnd},          {"f1", PcKeyKind::Extended, ScanFunction(1)},
    {"f2", PcKeyKind::Extended, ScanFunction(2)},   {"f3", PcKeyKind::Extended, ScanFunction(3)},
    {"f4", PcKeyKind::Extended, ScanFunction(4)},   {"f5", PcKeyKind::Extended, ScanFunction(5)},
    {"f6", PcKeyKind::Extended, ScanFunction(6)},   {"f7", PcKeyKind::Extended, ScanFunction(7)},
    {"f8", PcKeyKind::Extended, ScanFunction(8)},   {"f9", PcKeyKind::Extended, ScanFunction(9)},
    {"f10", PcKeyKind::Extended, ScanFunction(10)}, {"ctrl-c", PcKeyKind::CtrlC, 0},
    {"ctrl-break", PcKeyKind::CtrlBreak, 0},
};

inline std::optional<PcKey> PcKeyNamed(std::string_view name) {
    for (const PcKey& key : PcKeys)
        if (key.name == name) return key;
    return std::nullopt;
}
