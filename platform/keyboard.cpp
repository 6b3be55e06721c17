// The key buffer. It never fills up: every key the host delivers is kept until the program reads it.
// Ctrl-C and Ctrl-Break travel through the buffer as marks, so they act where the program reads them.
#include "platform/host/keyboard.h"

#include "platform/host/graph.h"
#include "platform/runtime.h"
#include "private/cost_model.h"

#include <deque>

namespace {

enum class KeyKind : std::uint8_t { Character, CtrlC, CtrlBreak };

struct KeyEntry {
    KeyKind kind = KeyKind::Character;
    std::uint8_t code = 0;
};

constexpr std::uint8_t CtrlCCode = 3;
constexpr int CtrlBreakExitCode = 255;

struct KeyboardState {
    std::deque<KeyEntry> buffer;
    bool ctrlBreakCheck = true;
};

KeyboardState& Keyboard() {
    static KeyboardState state;
    return state;
}

[[noreturn]] void EndOnBreak() {
    if (GraphActive()) CloseGraph();
    DosTerminate(CtrlBreakExitCode);
}

// With the check off a Ctrl-Break carries no character: it leaves the buffer unseen.
void DropIgnoredBreaks() {
    KeyboardState& k = Keyboard();
    while (!k.ctrlBreakCheck && !k.buffer.empty() && k.buffer.front().kind == KeyKind::CtrlBreak)
        k.buffer.pop_front();
}

} // namespace

bool KeyPressed() {
    DropIgnoredBreaks();
    const bool waiting = !Keyboard().buffer.empty();
    ChargePoll(waiting);
    DropIgnoredBreaks();
    return !Keyboard().buffer.empty();
}

std::uint8_t ReadKey() {
    for (;;) {
        while (!KeyPressed()) {
        }
        KeyboardState& k = Keyboard();
        const KeyEntry entry = k.buffer.front();
        k.buffer.pop_front();
        switch (entry.kind) {
        case KeyKind::Character:
            return entry.code;
        case KeyKind::CtrlC:
            if (k.ctrlBreakCheck) EndOnBreak();
            return CtrlCCode;
        case KeyKind::CtrlBreak:
            if (k.ctrlBreakCheck) EndOnBreak();
            break;
        }
    }
}

void SetCtrlBreakCheck(bool on) {
    Keyboard().ctrlBreakCheck = on;
}

void KeyboardPush(std::uint8_t code) {
    Keyboard().buffer.push_back({KeyKind::Character, code});
}

void KeyboardPushExtended(std::uint8_t scanCode) {
    KeyboardPush(0);
    KeyboardPush(scanCode);
}

void KeyboardPushCtrlC() {
    Keyboard().buffer.push_back({KeyKind::CtrlC, CtrlCCode});
}
void KeyboardPushCtrlBreak() {
    Keyboard().buffer.push_back({KeyKind::CtrlBreak, 0});
}

void KeyboardClear() {
    Keyboard().buffer.clear();
}

void KeyboardPowerOn() {
    Keyboard() = KeyboardState{};
}
