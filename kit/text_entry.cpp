// The one keyboard input of both programs: a one-line field with a blinking underline cursor. It looks
// at the keyboard once per blink, so keys typed faster wait in the key buffer.
#include "kit/text_entry.h"

#include "kit/widgets.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/timer.h"

#include <cstdint>

namespace {

constexpr std::uint8_t Enter = 13;
constexpr std::uint8_t Backspace = 8;
constexpr int CellWidth = 8;
constexpr int CursorLength = 9;
constexpr unsigned BlinkHalfMs = 150;
constexpr int TypedColour = 10;

struct FieldState {
    int cursorX = 0;
    int count = 0;
};

void ResetField(const TextField& field, FieldState& state) {
    field.target->clear();
    state.cursorX = field.firstX;
    state.count = 0;
    FillBlock(field.blankX1, field.blankY1, field.blankX2, field.blankY2, 0);
}

void DrawCursor(const TextField& field, const FieldState& state, int colour) {
    SetColor(colour);
    Line(state.cursorX, field.cursorY, state.cursorX + CursorLength - 1, field.cursorY);
}

// Ends black, so nothing of the cursor remains when the field ends.
void Blink(const TextField& field, const FieldState& state) {
    DrawCursor(field, state, 15);
    Delay(BlinkHalfMs);
    DrawCursor(field, state, 0);
    Delay(BlinkHalfMs);
}

std::uint8_t UpperCase(std::uint8_t key) {
    if (key >= 'a' && key <= 'z') return static_cast<std::uint8_t>(key - 'a' + 'A');
    return key;
}

void TypeCharacter(const TextField& field, FieldState& state, std::uint8_t key) {
    const char character = static_cast<char>(key);
    SetColor(TypedColour);
    OutTextXY(state.cursorX, field.charY, std::string_view(&character, 1));
    field.target->push_back(character);
    state.cursorX += CellWidth;
    state.count += 1;
}

} // namespace

void TextEntry(const TextField& field) {
    FieldState state;
    ResetField(field, state);
    for (;;) {
        Blink(field, state);
        if (!KeyPressed()) continue;
        const std::uint8_t key = UpperCase(ReadKey());
        if (key == Enter) return;
        if (key == Backspace) {
            ResetField(field, state);
        } else if (state.count < field.maxChars) {
            TypeCharacter(field, state, key);
        }
    }
}
