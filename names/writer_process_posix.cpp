// The temporaries' system side on POSIX: getpid, kill with no signal, readdir and lstat.
#include "private/writer_process.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

std::string JoinedPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // An empty directory gives the root: "" and "a" make "/a", while "/tmp/" gets no second slash.
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

pid_t ThisProcess() {
    return getpid();
}

bool WriterGone(pid_t writer) {
    // Signal 0 delivers nothing; EPERM means the process exists under another user, so only ESRCH
    // counts as gone.
    return kill(writer, 0) != 0 && errno == ESRCH;
}

std::vector<std::string> EntriesOf(const std::string& directory) {
    std::vector<std::string> names;
    DIR* stream = opendir(directory.c_str());
    // A directory that cannot be opened looks the same as an empty list.
    if (stream == nullptr) return names;
    while (const dirent* entry = readdir(stream)) names.emplace_back(entry->d_name);
    closedir(stream);
    return names;
}

void RemoveIfPlainFile(const std::string& path) {
    struct stat info {};
    // lstat does not follow a symbolic link, so links stay.
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
}
