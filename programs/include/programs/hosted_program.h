#pragma once
// A program as a host's main runs it: its row of data and its entry point, which never returns.
#include "programs/program_data.h"

struct HostedProgram {
    ProgramData data;
    void (*entry)();
};

// The one program of an executable that holds one (each window executable): defined by the one row
// it links, programs/this_program.cpp compiled for that program, or a program of the hosts' own.
extern const HostedProgram ThisProgram;

// The one program replay runs beside the table's, by its id and left out of its usage text: defined by
// the row the replay executable links, a program of the hosts' own.
extern const HostedProgram ReplayHiddenProgram;
