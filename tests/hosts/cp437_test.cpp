// Typed text as the programs read it: UTF-8 from the outside world to bytes of code page 437. The
// expected bytes are the code page's own, written out here.
#include "hosts/host_cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Every character of a UTF-8 text as the byte the programs get, or nothing where it has none.
std::vector<std::optional<std::uint8_t>> Typed(std::string_view text) {
    std::vector<std::optional<std::uint8_t>> bytes;
    for (std::size_t pos = 0; pos < text.size();) bytes.push_back(Cp437FromUnicode(NextUtf8(text, pos)));
    return bytes;
}

} // namespace

TEST(Cp437, TypedCharactersBecomeTheirCodePageBytes) {
    const struct {
        const char* utf8;
        std::optional<std::uint8_t> byte;
        const char* what;
    } cases[] = {
        {"A", 0x41, "a letter is itself"},
        {" ", 0x20, "the space is the first printable character"},
        {"~", 0x7E, "the tilde is the last printable ASCII character"},
        {"\x7F", std::nullopt, "DEL is a control character, not text"},
        {"\x1F", std::nullopt, "a control character comes as a key, not as text"},
        {"\xC3\xA9", 0x82, "e acute, two bytes of UTF-8"},
        {"\xC3\x9F", 0xE1, "sharp s, which shares its byte with beta"},
        {"\xE2\x89\xA1", 0xF0, "the identity sign, three bytes of UTF-8"},
        {"\xE2\x96\x91", 0xB0, "the light shade, three bytes"},
        {"\xE2\x82\xA7", 0x9E, "the peseta sign, three bytes"},
        {"\xE2\x88\x9E", 0xEC, "infinity, three bytes"},
        {"\xE2\x82\xAC", std::nullopt, "the euro sign is not in the code page"},
        {"\xF0\x9F\x98\x80", std::nullopt, "four bytes of UTF-8 decode whole, to a character it lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Typed(c.utf8), std::vector<std::optional<std::uint8_t>>{c.byte});
    }
}

TEST(Cp437, MalformedUtf8MovesOnByOneByteAndGivesNothing) {
    // A lead byte without its continuation, then a letter: the letter still arrives.
    EXPECT_EQ(Typed("\xE2\x89"
                    "A"),
              (std::vector<std::optional<std::uint8_t>>{std::nullopt, std::nullopt, 0x41}));
    // A continuation byte alone.
    EXPECT_EQ(Typed("\xA9"
                    "B"),
              (std::vector<std::optional<std::uint8_t>>{std::nullopt, 0x42}));
    // Characters of one, two and three bytes in a row, each decoded on its own.
    std::string_view text = "A\xC3\xA9\xE2\x89\xA1Z";
    std::size_t pos = 0;
    EXPECT_EQ(NextUtf8(text, pos), U'A');
    EXPECT_EQ(NextUtf8(text, pos), U'\u00E9');
    EXPECT_EQ(NextUtf8(text, pos), U'\u2261');
    EXPECT_EQ(NextUtf8(text, pos), U'Z');
    EXPECT_EQ(pos, text.size());
}
