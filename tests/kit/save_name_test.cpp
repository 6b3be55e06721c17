// The names SAVE accepts: one that becomes a file in the current directory, nothing else.
#include "kit/save_name.h"

#include <gtest/gtest.h>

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

} // namespace
