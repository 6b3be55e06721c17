#pragma once
// The one keyboard input of both programs: a field with a blinking underline cursor.
#include <string>

struct TextField {
    std::string* target = nullptr;
    int maxChars = 0;
    int firstX = 0;  // x of the first character and of the cursor at the start
    int charY = 0;   // top row of the characters
    int cursorY = 0; // y of the cursor line
    int blankX1 = 0, blankY1 = 0, blankX2 = 0, blankY2 = 0; // filled with colour 0 on reset
};

// Returns when Enter is pressed; the target holds what was typed (upper case), possibly nothing.
void TextEntry(const TextField& field);
