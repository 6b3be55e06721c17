// The page's program: TEGELZET or RASTRUM, as the page asks (its first argument by id); TEGELZET when
// the page asks for none or for one there is not.
#include "hosts/web/host_web.h"
#include "programs/program_entries.h"

int main(int argc, char** argv) {
    const HostedProgram* program = argc > 1 ? FindHostedProgram(argv[1]) : nullptr;
    if (program == nullptr) program = FindHostedProgram("tegelzet");
    WebHostStart(program->data.name);
    program->entry();
}
