// The one row an executable of one program links, compiled once per program with its id
// (KTP_PROGRAM_ID): found at compile time, so the executable holds that program alone.
#include "programs/program_entries.h"

constinit const HostedProgram ThisProgram = *FindHostedProgram(KTP_PROGRAM_ID);
