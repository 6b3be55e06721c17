#include "system.h"

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

const char DirectorySeparator = '/';

std::vector<std::string> CommandArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

void PrepareProcess() {
    // A batch takes and frees the same few buffers of a few hundred kilobytes for every file. Left to
    // the defaults, they are mapped and unmapped (or trimmed off the heap) each time, and every page of
    // them faults in again: a fifth of a batch of large icons went on that.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
}

std::string LastErrorText() {
    return std::strerror(errno);
}

PathKind KindOfPath(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return PathKind::Missing;
    return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
}

bool ErrorsOnTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

std::size_t LastSeparator(std::string_view path) {
    return path.find_last_of('/');
}

std::string NormalPath(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}
