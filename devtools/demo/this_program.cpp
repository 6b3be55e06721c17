// The demo as the one program of its window executable (ktp_demo), through the window host's main.
#include "demo/demo.h"
#include "programs/hosted_program.h"

constinit const HostedProgram ThisProgram{
    {"ktp_demo", "KTP DEMO", "The hosts' own test program", "The hosts' demo program.", {}, {}},
    demo::Program};
