#pragma once
// TEGELZET and RASTRUM as every host presents them: one row each, read by the window entry points,
// the page's entry, replay and the page's programs.json.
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

std::span<const ProgramRow> ProgramTable();
// The row of the program with this id; nullptr when there is none.
const ProgramRow* FindProgram(std::string_view id);
