#include "rastrum/program.h"

#include "kit/mouse_interface.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "rastrum/menu.h"
#include "rastrum/state.h"
#include "rastrum/title.h"

namespace rastrum {

std::string StartDirectory;
std::string StartPath;
std::string PathPrefix;
Point MenuOrigin;
std::string BaseName;
std::array<std::string, NameTableSize> NameTable;
int FileCount = 0;
MouseState Mouse;

[[noreturn]] void Program() {
    MouseInit();
    // Ctrl-Break stays live: a break typed into a text entry ends the program at the next key read.
    SetCtrlBreakCheck(true);
    RegisterBGIdriver();
    int driver = VGA;
    int mode = VGAHi;
    InitGraph(driver, mode, "resultaat");

    MenuOrigin = {0, 0};
    PathPrefix.clear();
    BaseName.clear();
    FileCount = 0;
    StartPath = GetCurrentDirectory();
    StartDirectory = StartPath.substr(0, StartDirectoryLength);

    TitleScreen();
    MainMenu();
}

} // namespace rastrum
