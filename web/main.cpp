// The page's program: TEGELZET or RASTRUM, as the page asks (its first argument by id); TEGELZET when
// the page asks for none or for one there is not.
#include "hosts/web/host_web.h"
#include "programs/program_table.h"

int main(int argc, char** argv) {
    const ProgramRow* row = argc > 1 ? FindProgram(argv[1]) : nullptr;
    if (row == nullptr) row = FindProgram("tegelzet");
    WebHostStart(row->name);
    row->entry();
}
