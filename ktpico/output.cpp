/*
 * Sends finished bytes to standard output or to a file. WriteOutput reports its own failures,
 * while callers of WriteStandardOutput must report theirs.
 */
#include "output.h"

#include "safe_write.h"

#include <cstdio>
#include <mutex>

void ReportFailure(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "ktpico: %s: %s\n", what.c_str(), reason.c_str());
}

bool WriteStandardOutput(std::span<const std::uint8_t> bytes) {
    // One lock for all callers keeps outputs of several threads from mixing.
    static std::mutex m;
    std::lock_guard lock(m);
    // The flush brings out a failure that buffering would hide.
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

bool WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes, FileIdentity keep,
                 bool durable, const std::string& keptReason) {
    if (path == "-") {
        if (WriteStandardOutput(bytes)) return true;
        ReportFailure("standard output", "cannot write");
        return false;
    }
    const WriteResult w = WriteWhole(path, bytes, keep, durable);
    // keptReason must not be empty, or a kept file would count as written.
    const std::string error = w.isKept ? keptReason : w.error;
    if (error.empty()) return true;
    ReportFailure(path, error);
    return false;
}
