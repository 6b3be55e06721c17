#include "temporaries.h"

#include "names/temporary_name.h"
#include "system.h"

#include <atomic>
#include <mutex>
#include <set>

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = LastSeparator(path);
    if (slash == std::string::npos) return ".";
    // The root ("/", "C:\") and a drive's own current directory ("C:") keep their separator.
    return path.substr(0, slash == 0 || path[slash] == ':' ? slash + 1 : slash);
}

// Once, so that a batch of many files into one directory reads that directory only once.
void SweepDirectoryOf(const std::string& target) {
    static std::mutex guard;
    static std::set<std::string> swept;
    const std::string dir = DirectoryOf(target);
    const std::lock_guard lock(guard);
    if (swept.insert(dir).second) RemoveLeftoverTemporaries(dir);
}

// Batches write from several threads: the serial is taken atomically, so no two names are alike.
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter = 0;
    return TemporaryNameFor(DirectoryOf(target), NameInPath(target), ++counter);
}
