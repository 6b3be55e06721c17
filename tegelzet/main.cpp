#include "platform/host_window.h"
#include "tegelzet/program.h"

int main() {
    WindowHostStart("TEGELZET");
    tegelzet::Program();
}
