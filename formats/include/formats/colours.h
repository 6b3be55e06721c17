#pragma once
// The colour tables pictures are read and written in, and the choice of the nearest of the 16 screen
// colours for any other colour. Pure functions.
#include <array>
#include <cstdint>
#include <span>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using ColourTable = std::array<Rgb, 16>;

// The 16 colours the programs show: the standard EGA colours that graphics mode selects.
inline constexpr ColourTable ScreenColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};
// The palette every icon file of our layout carries; entry i is colour index i.
// Its light colours are built from 0x00 and 0xFF only.
inline constexpr ColourTable IconPaletteColours = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x00, 0x00, 0xFF},
    {0x00, 0xFF, 0x00},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00},
    {0xFF, 0x00, 0xFF},
    {0xFF, 0xFF, 0x00},
    {0xFF, 0xFF, 0xFF},
}};
// The 16-colour palette of icons from the classic Windows tools, in its own order.
inline constexpr ColourTable ClassicColours = {{
    {0x00, 0x00, 0x00},
    {0x80, 0x00, 0x00},
    {0x00, 0x80, 0x00},
    {0x80, 0x80, 0x00},
    {0x00, 0x00, 0x80},
    {0x80, 0x00, 0x80},
    {0x00, 0x80, 0x80},
    {0xC0, 0xC0, 0xC0},
    {0x80, 0x80, 0x80},
    {0xFF, 0x00, 0x00},
    {0x00, 0xFF, 0x00},
    {0xFF, 0xFF, 0x00},
    {0x00, 0x00, 0xFF},
    {0xFF, 0x00, 0xFF},
    {0x00, 0xFF, 0xFF},
    {0xFF, 0xFF, 0xFF},
}};
// For each entry of the classic palette (black, dark red, dark green, olive, dark blue, purple, teal,
// light grey, dark grey, red, lime, yellow, blue, fuchsia, aqua, white), the colour index of the same
// role: its dark red is our red, its dark blue our blue.
inline constexpr std::array<std::uint8_t, 16> ClassicRoles = {0, 4,  2,  6,  1, 5,  3,  7,
                                                              8, 12, 10, 14, 9, 13, 11, 15};

// The index in table of colour c, or -1.
int IndexIn(const ColourTable& table, Rgb c);

// The screen colour nearest to c as a person sees it (the CIEDE2000 difference of CIELAB colours), the
// lowest index among equals. The same on every build: its arithmetic is IEEE-exact operations only.
std::uint8_t NearestScreenColour(Rgb c);

// The nearest to c of the screen colours whose bit is set in candidates (bit i for index i), the lowest
// index among equals; with all 16 bits, a search of every screen colour that NearestScreenColour's
// shortcuts must agree with.
std::uint8_t NearestAmong(Rgb c, std::uint16_t candidates);

// The screen colours (bit i for index i) whose difference from c is at most margin more than that of
// the nearest.
std::uint16_t ScreenColoursWithin(Rgb c, double margin);

// The CIEDE2000 difference of two colours, the measure the nearest-colour search uses.
double ColourDifference(Rgb x, Rgb y);

// CIELAB coordinates (D65) of an sRGB colour.
struct Lab {
    float l = 0, a = 0, b = 0;
};
Lab LabOf(Rgb c);
