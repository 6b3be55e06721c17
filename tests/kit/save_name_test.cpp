// The names SAVE accepts: one that becomes a file in the current directory, nothing else.
#include "kit/save_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(SaveName, PlainNamesOnly) {
    for (const std::string_view name : {"ABC", "A1_-$!", "ABCDEFGH", "ABC.ICO"})
        EXPECT_TRUE(SaveNameAcceptable(name)) << name;
    // Empty (the extension alone), a way out of the directory, a drive, wildcards, reserved and control
    // characters, among them the 0 that an extended key puts into typed text.
    const std::string_view refused[] = {"",    "A\\B", "A/B", "C:X",   "..\\X", "A*",    "A?",
                                        "\"A", "<A>",  "A|B", "A\x1b", "\x7f",  "A\0B"sv};
    for (const std::string_view name : refused) EXPECT_FALSE(SaveNameAcceptable(name)) << name;
}

// Each character the rule refuses, alone and inside a name, beside the characters at the edges of the
// refused ranges that stay acceptable: a space (after the control characters) and '~' (before 127).
TEST(SaveName, EachRefusedCharacterIsRefusedOnItsOwn) {
    std::string refused = "\\/:*?\"<>|\x7f";
    for (int code = 0; code < 32; ++code) refused += static_cast<char>(code);
    ASSERT_EQ(refused.size(), 10u + 32u);
    for (const char c : refused) {
        const std::string alone(1, c), inside = std::string("AB") + c + "CD";
        EXPECT_FALSE(SaveNameAcceptable(alone)) << "character code " << static_cast<int>(c);
        EXPECT_FALSE(SaveNameAcceptable(inside)) << "character code " << static_cast<int>(c);
    }
    for (const std::string_view name : {"A B", "~", "A~B", "A.B", "#", "@", "A'B", "[A]", "A+B=C"})
        EXPECT_TRUE(SaveNameAcceptable(name)) << name;
}

} // namespace
