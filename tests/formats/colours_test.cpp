#include "formats/colours.h"
#include "private/steady_maths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

struct MathsCase {
    const char* what;
    double got;
    double expected; // from Python's math module, a correctly rounded or nearly so library
};

TEST(SteadyMaths, AgreesWithAnOutsideLibraryToTheLastPlaceOrSo) {
    const MathsCase cases[] = {
        {"sin 0.5", steady::Sin(0.5), 0.479425538604203},
        {"sin -2", steady::Sin(-2.0), -0.9092974268256817},
        {"sin 10", steady::Sin(10.0), -0.5440211108893698},
        {"sin 24", steady::Sin(24.0), -0.9055783620066239},
        {"cos 0.5", steady::Cos(0.5), 0.8775825618903728},
        {"cos -2", steady::Cos(-2.0), -0.4161468365471424},
        {"cos 10", steady::Cos(10.0), -0.8390715290764524},
        {"cos 24", steady::Cos(24.0), 0.424179007336997},
        {"exp -0.3", steady::Exp(-0.3), 0.7408182206817179},
        {"exp -5", steady::Exp(-5.0), 0.006737946999085467},
        {"exp -121", steady::Exp(-121.0), 2.820770088460135e-53},
        {"exp 1.5", steady::Exp(1.5), 4.4816890703380645},
        {"atan2 1 2", steady::Atan2(1.0, 2.0), 0.4636476090008061},
        {"atan2 -3 -0.5", steady::Atan2(-3.0, -0.5), -1.7359450042095235},
        {"atan2 2 -7", steady::Atan2(2.0, -7.0), 2.8632929945846817},
        {"atan2 0.1 0", steady::Atan2(0.1, 0.0), 1.5707963267948966},
        {"23.7^7", steady::PowInt(23.7, 7), 4199894895.2729726},
        {"51.3^7", steady::PowInt(51.3, 7), 935021410811.9827},
        {"hypot 0.003 4.1", steady::Hypot(3e-3, 4.1), 4.1000010975608285},
        {"hypot 37.25 -12.5", steady::Hypot(37.25, -12.5), 39.291379461657996},
        {"0.5^2.4", steady::Pow(0.5, 2.4), 0.18946457081379978},
        {"cbrt 0.3", steady::Cbrt(0.3), 0.6694329500821695},
    };
    for (const auto& c : cases) {
        const double ulp = std::nextafter(std::abs(c.expected), INFINITY) - std::abs(c.expected);
        EXPECT_LE(std::abs(c.got - c.expected), 2 * ulp) << c.what;
    }
}

TEST(SteadyMaths, FloatCubeRootIsExactOnCubesAndClose) {
    EXPECT_EQ(steady::CubeRootFloat(0.125f), 0.5f);
    EXPECT_EQ(steady::CubeRootFloat(1.0f), 1.0f);
    EXPECT_EQ(steady::CubeRootFloat(8.0f), 2.0f);
    EXPECT_EQ(steady::CubeRootFloat(0.015625f), 0.25f);
    EXPECT_NEAR(steady::CubeRootFloat(0.3f), 0.66943295f, 1e-7);
    EXPECT_NEAR(steady::CubeRootFloat(0.0088565f), 0.20689f, 1e-5);
}

TEST(NearestScreenColour, HandWorkedCases) {
    // A screen colour is at difference 0 from itself.
    EXPECT_EQ(NearestScreenColour({0xAA, 0x55, 0x00}), 6);
    EXPECT_EQ(NearestScreenColour({0x55, 0xFF, 0xFF}), 11);
    // Grey 0x80 (L 53.6) lies 17.5 above dark grey (L 36.1) and 16.0 below light grey (L 69.6); the
    // weight of lightness far from 50 makes it 16.5 from dark grey and 13.8 from light grey.
    EXPECT_EQ(NearestScreenColour({0x80, 0x80, 0x80}), 7);
    // Grey 0x30 (L 19.9): 19.9 above black and 16.3 below dark grey, weighed by their mean lightnesses
    // 12.44 and 12.30: dark grey by a hair.
    EXPECT_EQ(NearestScreenColour({0x30, 0x30, 0x30}), 8);
}

std::uint64_t Fnv1a(std::uint64_t h, std::uint8_t v) {
    return (h ^ v) * 1099511628211ull;
}

// The choice for every colour, pinned by a hash recorded from the choice as it was before its
// arithmetic was made exact and fast: the CIEDE2000 difference of the screen colours over the float
// sRGB-to-CIELAB conversion, through the C library's powf, cbrtf, atan2, sin, cos, exp, pow and hypot
// (glibc 2.36, gcc 12 -O2, x86-64). The table was written as 16,777,216 bytes, colour r * 65536 + g * 256
// + b at that offset (sha256 f7ac6d50b53f34daae230afcc73050b87edeeaca5dd7ad587d262d1eb0092afe), and
// hashed with FNV-1a 64, whole and every 97th byte from offset 0. devtools/colour_cube prints the same hash.
TEST(NearestScreenColour, EveryColourChoosesAsBefore) {
#ifdef KTP_SANITIZE
    constexpr std::uint32_t Step = 97;
    constexpr std::uint64_t Expected = 0xf5cce9587aa083caull;
#else
    constexpr std::uint32_t Step = 1;
    constexpr std::uint64_t Expected = 0x5e5acfeb6d414c20ull;
#endif
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint32_t k = 0; k < (1u << 24); k += Step)
        h = Fnv1a(h, NearestScreenColour({static_cast<std::uint8_t>(k >> 16),
                                          static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)}));
    EXPECT_EQ(h, Expected);
}

// The block table's shortcut and a search of every screen colour agree (a sample: the whole cube of the
// search takes half a minute).
TEST(NearestScreenColour, ShortcutAgreesWithTheFullSearch) {
    for (std::uint32_t k = 0; k < (1u << 24); k += 4099) {
        const Rgb c{static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
                    static_cast<std::uint8_t>(k)};
        ASSERT_EQ(NearestScreenColour(c), NearestAmong(c, 0xFFFF)) << k;
    }
}

TEST(NearestScreenColour, AmongFewCandidatesTakesTheNearestOfThose) {
    // Light grey left out, grey 0x80 goes to dark grey; a single candidate is the answer.
    EXPECT_EQ(NearestAmong({0x80, 0x80, 0x80}, 1u << 0 | 1u << 8 | 1u << 15), 8);
    EXPECT_EQ(NearestAmong({0x80, 0x80, 0x80}, 1u << 3), 3);
}

} // namespace
