/*
 * Keeps the descriptions of both programs in one constant array and hands them out as a span or,
 * looked up by id, as a pointer.
 */
#include "programs/program_table.h"

#include "rastrum/program.h"
#include "tegelzet/program.h"

#include "RastrumIcon.inc"
#include "TegelzetIcon.inc"

#include <array>

namespace {

const std::array<ProgramRow, 2> Rows{{
    {"tegelzet", "TEGELZET", "Picture to Icon Converter",
     "Shows the image files (.ktp) of a directory as tiles and writes a clicked tile as an icon.",
     TegelzetIcon, tegelzet::Program},
    {"rastrum", "RASTRUM", "Icon to Picture Converter",
     "Loads an icon (.ico), shows its bytes and its picture, and saves it as an image file.", RastrumIcon,
     rastrum::Program},
}};

} // namespace

std::span<const ProgramRow> ProgramTable() {
    return Rows;
}

// The match is exact, case included: "rastrum" finds the second row, "RASTRUM" gives nullptr. The
// pointer refers into Rows, so callers must not free it.
const ProgramRow* FindProgram(std::string_view id) {
    for (const ProgramRow& row : Rows)
        if (row.id == id) return &row;
    return nullptr;
}
