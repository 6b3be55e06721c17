// The failure of the last DOS operation: its run-time error number and the host's words for it, kept
// for the run-time error report.
#include "platform/dos.h"
#include "private/dos_internal.h"

#include <cstring>

namespace {

DosFailure lastFailure;

int ErrnoToDos(int fallback, int err) {
    switch (err) {
    case ENOENT:
        return fallback == DosPathNotFound ? DosPathNotFound : DosFileNotFound;
    case ENOTDIR:
        return DosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return DosAccessDenied;
    case EMFILE:
    case ENFILE:
        return DosTooManyOpenFiles;
    default:
        return fallback;
    }
}

} // namespace

int Refuse(int code, std::string_view reason) {
    lastFailure = {code, std::string(reason)};
    return code;
}

int Fail(int fallback, int err) {
    return Refuse(ErrnoToDos(fallback, err), std::strerror(err));
}

void ClearFailure() {
    lastFailure = {};
}

DosFailure DosLastFailure() {
    return lastFailure;
}
