#include "platform/host_window.h"
#include "rastrum/program.h"

int main() {
    WindowHostStart("RASTRUM");
    rastrum::Program();
}
