// Prints what every build must agree on about the choice of screen colours: the hash of the whole
// colour cube's choices, or the table of screen colours each block of the cube can choose.
//
//   colour_cube            the hash of NearestScreenColour over all 16,777,216 colours
//   colour_cube --every    the same hash by a search of every screen colour for every colour
//   colour_cube --cells    formats/private/screen_colour_cells.h, from the search of every screen colour
//
// The hash is FNV-1a (64 bits) of the choices as 16,777,216 bytes, colour r * 65536 + g * 256 + b at
// that offset; it runs the same under Node when built with Emscripten.
#include "formats/colours.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> Cube(bool every) {
    std::vector<std::uint8_t> choices(std::size_t{1} << 24);
    for (std::uint32_t k = 0; k < choices.size(); ++k) {
        const Rgb c{static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
                    static_cast<std::uint8_t>(k)};
        choices[k] = every ? NearestAmong(c, 0xFFFF) : NearestScreenColour(c);
    }
    return choices;
}

std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t v : bytes) h = (h ^ v) * 1099511628211ull;
    return h;
}

int PrintCells() {
    const std::vector<std::uint8_t> choices = Cube(true);
    std::vector<std::uint16_t> cells(4096, 0);
    for (std::uint32_t k = 0; k < choices.size(); ++k)
        cells[(k >> 20) << 8 | ((k >> 12) & 15) << 4 | ((k >> 4) & 15)] |=
            static_cast<std::uint16_t>(1u << choices[k]);
    std::printf(
        "#pragma once\n"
        "// clang-format off\n"
        "// Written by devtools/colour_cube --cells; do not edit. For each block of 16 x 16 x 16 colours,\n"
        "// block (r / 16) * 256 + (g / 16) * 16 + b / 16, the screen colours (bit i for index i)\n"
        "// that its colours choose as nearest.\n"
        "#include <array>\n#include <cstdint>\n\n"
        "inline constexpr std::array<std::uint16_t, 4096> ScreenColourCells = {{\n");
    for (std::size_t i = 0; i < cells.size(); ++i)
        std::printf("%s0x%04X,%s", i % 12 == 0 ? "    " : "", cells[i],
                    i % 12 == 11 || i + 1 == cells.size() ? "\n" : " ");
    std::printf("}};\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc > 2 || (mode != "" && mode != "--every" && mode != "--cells")) {
        std::fprintf(stderr, "usage: colour_cube [--every | --cells]\n");
        return 2;
    }
    if (mode == "--cells") return PrintCells();
    std::printf("%016" PRIx64 "\n", Fnv1a(Cube(mode == "--every")));
    return 0;
}
