#include "platform/runtime.h"

#include "platform/dos.h"
#include "platform/host.h"

void DosTerminate(int code) {
    DosShutdown();
    HostExit(code);
}
