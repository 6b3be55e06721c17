#pragma once
// The table's programs with their entry points, for the hosts' mains alone: including this links the
// programs themselves. What reads only names and icons includes program_data.h.
#include "programs/hosted_program.h"
#include "rastrum/program.h"
#include "tegelzet/program.h"

inline constexpr std::array<HostedProgram, 2> HostedPrograms{{
    {*FindProgram("tegelzet"), tegelzet::Program},
    {*FindProgram("rastrum"), rastrum::Program},
}};
static_assert(HostedPrograms.size() == ProgramTable.size(), "every program of the table has its entry");

// The program with this id; nullptr when there is none.
constexpr const HostedProgram* FindHostedProgram(std::string_view id) {
    for (const HostedProgram& program : HostedPrograms)
        if (program.data.id == id) return &program;
    return nullptr;
}
