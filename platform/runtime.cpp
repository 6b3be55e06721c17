// The ends of a program. Both go through the at-exit work once and then leave by the host.
#include "platform/runtime.h"

#include "platform/at_exit.h"
#include "platform/dos.h"
#include "platform/host.h"

#include <cstdio>
#include <string>

void DosTerminate(int code) {
    MachineAtExit();
    HostExit(code);
}

void RunError(int code, std::string_view reason, std::string_view path) {
    // The host's reason belongs to this report only if it was the failure that gave this number.
    const DosFailure failure = DosLastFailure();
    const std::string hostReason = failure.code == code ? failure.reason : std::string();
    std::string detail(reason);
    for (const std::string_view part : {std::string_view(hostReason), path})
        if (!part.empty()) detail += (detail.empty() ? "" : ": ") + std::string(part);
    std::fprintf(stderr, "Runtime error %d\n", code);
    if (!detail.empty()) std::fprintf(stderr, "%s\n", detail.c_str());
    std::fflush(stderr);
    DosTerminate(code);
}
