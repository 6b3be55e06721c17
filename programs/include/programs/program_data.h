#pragma once
// TEGELZET and RASTRUM as every host, the page and the desktop present them: one row of data each, with
// no code of the programs behind it, so that what only reads names and icons (the page's programs.json,
// --help) links no program and no host. Their entry points are in program_entries.h.
#include "RastrumIcon.inc"
#include "TegelzetIcon.inc"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct ProgramData {
    std::string_view id;                // the executable's name and the page's program: "tegelzet"
    std::string_view name;              // the window's and the page's title: "TEGELZET"
    std::string_view title;             // what kind of program it is, for menus and the page
    std::string_view summary;           // one line for --help and the page: what the program does
    std::span<const std::uint8_t> icon; // 32 x 32 colour indices, row by row
    std::string_view lists;             // the files its directory search lists: ".ktp"
};

inline constexpr std::array<ProgramData, 2> ProgramTable{{
    {"tegelzet", "TEGELZET", "Picture to Icon Converter",
     "Shows the image files (.ktp) of a directory as tiles and writes a clicked tile as an icon.",
     TegelzetIcon, ".ktp"},
    {"rastrum", "RASTRUM", "Icon to Picture Converter",
     "Loads an icon (.ico), shows its bytes and its picture, and saves it as an image file.", RastrumIcon,
     ".ico"},
}};

// The row of the program with this id; nullptr when there is none.
constexpr const ProgramData* FindProgram(std::string_view id) {
    for (const ProgramData& row : ProgramTable)
        if (row.id == id) return &row;
    return nullptr;
}
