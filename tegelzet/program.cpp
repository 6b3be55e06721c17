#include "tegelzet/program.h"

#include "kit/mouse_interface.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "tegelzet/main_menu.h"
#include "tegelzet/state.h"
#include "tegelzet/title.h"

namespace tegelzet {

std::string StartDirectory;
std::string FullStartDirectory;
std::string PathPrefix;
std::string ImageExtension;
Point MenuOrigin;
std::array<std::string, NameTableSize> NameTable;
int FileCount = 0;
std::string IconName;
MouseState Mouse;

void Program() {
    MouseInit();
    // Ctrl-Break must not end the program while a text field waits for keys.
    SetCtrlBreakCheck(false);
    RegisterBGIdriver();
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "resultaat");
    RegisterBGIfont();

    PathPrefix.clear();
    ImageExtension = ".ktp";
    // EXIT goes back to the whole path: a shortened one may name no directory at all.
    FullStartDirectory = GetCurrentDirectory();
    StartDirectory = FullStartDirectory.substr(0, 30);
    MenuOrigin = {0, 0};
    FileCount = 0;
    IconName.clear();

    TitleScreen();
    MainMenu();
}

} // namespace tegelzet
