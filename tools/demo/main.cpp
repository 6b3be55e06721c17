#include "platform/host_window.h"
#include "tools/demo/demo.h"

int main() {
    WindowHostStart("KTP DEMO");
    demo::Program();
}
