#pragma once
// TEGELZET and RASTRUM as every host presents them: one row each, read by the window entry points,
// the page's entry, replay and the page's programs.json.
#include "rastrum/program.h"
#include "tegelzet/program.h"

#include "RastrumIcon.inc"
#include "TegelzetIcon.inc"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

struct ProgramRow {
    std::string_view id;                // the executable's name and the page's program: "tegelzet"
    std::string_view name;              // the window's and the page's title: "TEGELZET"
    std::string_view title;             // what kind of program it is, for menus and the page
    std::string_view summary;           // one line for --help and the page: what the program does
    std::span<const std::uint8_t> icon; // 32 x 32 colour indices, row by row
    void (*entry)();                    // the program itself; it never returns
};

inline constexpr std::array<ProgramRow, 2> ProgramTable{{
    {"tegelzet", "TEGELZET", "Picture to Icon Converter",
     "Shows the image files (.ktp) of a directory as tiles and writes a clicked tile as an icon.",
     TegelzetIcon, tegelzet::Program},
    {"rastrum", "RASTRUM", "Icon to Picture Converter",
     "Loads an icon (.ico), shows its bytes and its picture, and saves it as an image file.", RastrumIcon,
     rastrum::Program},
}};

// The row of the program with this id; nullptr when there is none.
constexpr const ProgramRow* FindProgram(std::string_view id) {
    for (const ProgramRow& row : ProgramTable)
        if (row.id == id) return &row;
    return nullptr;
}
