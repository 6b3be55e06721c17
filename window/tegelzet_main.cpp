// TEGELZET in a desktop window: the command line read, the window host started, then the program.
#include "hosts/window/host_window.h"
#include "programs/program_table.h"

int main(int argc, char** argv) {
    // Looked up at compile time: the executable holds this program alone.
    constexpr ProgramRow row = *FindProgram("tegelzet");
    const WindowProgram program{row.name, row.id, row.summary, row.icon};
    const WindowOptions options = WindowCommandLine(program, argc, argv);
    WindowHostStart(program, options);
    row.entry();
}
