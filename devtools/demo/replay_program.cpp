// The demo as replay's hidden program (replay demo SCRIPT): the one row beside the table's that the
// replay executable links.
#include "demo/demo.h"
#include "programs/hosted_program.h"

constinit const HostedProgram ReplayHiddenProgram{
    {"demo", "KTP DEMO", "The hosts' own test program", "The hosts' demo program.", {}, {}}, demo::Program};
