// The page's program: TEGELZET or RASTRUM, as the page asks (its first argument).
#include "hosts/web/host_web.h"
#include "rastrum/program.h"
#include "tegelzet/program.h"

#include <string_view>

int main(int argc, char** argv) {
    const std::string_view asked = argc > 1 ? argv[1] : "tegelzet";
    if (asked == "rastrum") {
        WebHostStart("RASTRUM");
        rastrum::Program();
    }
    WebHostStart("TEGELZET");
    tegelzet::Program();
}
