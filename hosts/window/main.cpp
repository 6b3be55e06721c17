// The main of every window executable: the command line read, the window host started, then the
// program. The program is the one row the executable links (ThisProgram), so each holds its own alone.
#include "hosts/window/host_window.h"
#include "programs/hosted_program.h"

int main(int argc, char** argv) {
    const ProgramData& data = ThisProgram.data;
    const WindowProgram program{data.name, data.id, data.summary, data.icon, data.lists};
    const WindowOptions options = WindowCommandLine(program, argc, argv);
    WindowHostStart(program, options);
    ThisProgram.entry();
}
