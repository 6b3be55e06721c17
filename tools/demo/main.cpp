/*
 * Sets up the window host, then runs the demo, which never returns.
 */
#include "hosts/window/host_window.h"
#include "tools/demo/demo.h"

int main() {
    WindowHostStart({"KTP DEMO", "ktp_demo", "The hosts' demo program."});
    demo::Program();
}
