// The text entry field: what is kept, what is drawn, where the cursor went and its pace of one key per
// blink.
#include "kit/text_entry.h"
#include "kit/widgets.h"
#include "kit_screen.h"

#include "platform/host/keyboard.h"
#include "platform/timer.h"

#include <gtest/gtest.h>

#include <string>

using kit_test::PixelsOf;
using kit_test::StartScreen;
using kit_test::TextPixels;

namespace {

constexpr std::uint8_t EnterKey = 13;
constexpr std::uint8_t BackspaceKey = 8;

class TextEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartScreen();
        KeyboardClear();
        field.target = &text;
    }
    void Type(std::string_view keys) {
        for (const char k : keys) KeyboardPush(static_cast<std::uint8_t>(k));
    }
    // The file-name field of the icon export.
    TextField field{nullptr, 8, 257, 375, 385, 257, 375, 385, 383};
    std::string text = "OLD";
};

struct EntryCase {
    const char* name;
    std::string keys;
    std::string expected;
};

TEST_F(TextEntryTest, KeepsWhatIsTyped) {
    const EntryCase cases[] = {
        {"enter on an empty field", "\r", ""},
        {"nine characters keep eight", "abcdefghi\r", "ABCDEFGH"},
        {"lower case becomes capitals", "aZ1.-_z\r", "AZ1.-_Z"},
        {"escape is a character",
         "\x1b"
         "a\r",
         "\x1b"
         "A"},
        {"tab is a character", "\tb\r", "\tB"},
        {"backspace clears the whole field", "abcde\bxy\r", "XY"},
        {"backspace on an empty field", "\b\r", ""},
        {"typing after the limit is refused until backspace", "abcdefghij\bk\r", "K"},
    };
    for (const EntryCase& c : cases) {
        KeyboardClear();
        text = "OLD";
        Type(c.keys);
        TextEntry(field);
        EXPECT_EQ(text, c.expected) << c.name;
        EXPECT_FALSE(KeyPressed()) << c.name;
    }
}

TEST_F(TextEntryTest, ExtendedKeyIsTwoCharacters) {
    KeyboardPushExtended(0x48); // arrow up: 0, then its scan code, which reads as 'H'
    Type("\r");
    TextEntry(field);
    EXPECT_EQ(text, std::string("\0H", 2));
}

TEST_F(TextEntryTest, EnterEndsAndLeavesLaterKeysWaiting) {
    Type("ab\rcd");
    TextEntry(field);
    EXPECT_EQ(text, "AB");
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'c');
}

TEST_F(TextEntryTest, NinthCharacterIsNeitherDrawnNorStoredAndCursorStaysBehindTheEighth) {
    const auto drawn = TextPixels(257, 375, "ABCDEFGH");
    // The cursor line lies outside the blank area: a background there keeps the traces of its black half.
    FillBlock(240, 384, 400, 386, 5);
    Type("abcdefghi\r");
    TextEntry(field);
    EXPECT_EQ(text, "ABCDEFGH");
    EXPECT_EQ(PixelsOf(10, 250, 370, 400, 384), drawn);
    EXPECT_TRUE(PixelsOf(10, 321, 375, 340, 383).empty());
    // Cursor positions 257, 265, ..., 321, each line 9 pixels long; nothing of it left in white.
    for (int x = 240; x <= 400; ++x) {
        const int expected = x >= 257 && x <= 321 + 8 ? 0 : 5;
        EXPECT_EQ(GetPixel(x, 385), expected) << "x " << x;
    }
    EXPECT_TRUE(PixelsOf(15, 240, 370, 400, 386).empty());
}

TEST_F(TextEntryTest, BackspaceAfterFiveEmptiesTextAndAreaAndReturnsCursor) {
    const auto z = TextPixels(257, 375, "Z");
    FillBlock(257, 375, 385, 383, 6); // the reset at the start blanks this
    Type("abcde\b");
    Type("z\r");
    TextEntry(field);
    EXPECT_EQ(text, "Z");
    // Only the Z is left in the blank area, drawn at the first x.
    std::set<kit_test::Pixel> typed = PixelsOf(10, 257, 375, 385, 383);
    EXPECT_EQ(typed, z);
    EXPECT_EQ(PixelsOf(0, 257, 375, 385, 383).size() + typed.size(), 129u * 9u);
}

TEST_F(TextEntryTest, ResetFillsTheBlankAreaOnly) {
    FillBlock(250, 370, 390, 390, 6);
    Type("\r");
    TextEntry(field);
    EXPECT_EQ(PixelsOf(0, 257, 375, 385, 383).size(), 129u * 9u);
    EXPECT_EQ(GetPixel(256, 375), 6);
    EXPECT_EQ(GetPixel(386, 383), 6);
    EXPECT_EQ(GetPixel(257, 374), 6);
}

TEST_F(TextEntryTest, TakesOneKeyPerBlinkCycle) {
    // All typed at once: key k is taken in cycle k, so Enter, the fourth key, ends the fourth cycle.
    Type("abc\r");
    const std::int64_t start = ClockNowMs();
    TextEntry(field);
    const std::int64_t spent = ClockNowMs() - start;
    EXPECT_EQ(text, "ABC");
    EXPECT_GE(spent, 4 * 300);
    EXPECT_LT(spent, 5 * 300);
}

TEST_F(TextEntryTest, KeysTypedWhileItBlinksAreWorkedOffInOrder) {
    ASSERT_FALSE(ReplayLoadScript("wait 1000\ntype ok\nwait 100\nkey enter\nwait 60000\n").has_value());
    TextEntry(field);
    EXPECT_EQ(text, "OK");
    // The keys arrive at 1000 and 1100 ms; three cycles at most 300 ms apart take them.
    EXPECT_GE(ClockNowMs(), 1000 + 2 * 300);
    EXPECT_LT(ClockNowMs(), 1100 + 4 * 300);
}

} // namespace
