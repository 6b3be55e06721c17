/*
 * Puts the writer's process id into each temporary's name and reads it back, so that a sweep can
 * tell a dead writer's leftovers from files still being written.
 */
#include "names/temporary_name.h"

#include "private/writer_process.h"

#include <charconv>

std::string TemporaryNameFor(std::string_view directory, std::string_view name, unsigned serial) {
    return JoinedPath(directory, "." + std::string(name) + "." + std::to_string(ThisProcess()) + "-" +
                                     std::to_string(serial) + ".tmp");
}

pid_t TemporaryWriterOf(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(".tmp")) return 0;
    name.remove_suffix(4);
    // The last dot counts, since the target's name may have its own: ".a.ktp.123-4.tmp" leaves
    // "123-4" and gives 123, while ".123-4.tmp" holds no target name and gives 0.
    const std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos) return 0;
    const std::string_view ids = name.substr(dot + 1);
    const std::size_t dash = ids.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == ids.size()) return 0;
    for (const char c : ids)
        if ((c < '0' || c > '9') && c != '-') return 0;
    if (ids.find('-', dash + 1) != std::string_view::npos) return 0;
    pid_t pid = 0;
    // An id too large for pid_t fails here and gives 0, as a foreign name does.
    const auto [end, ec] = std::from_chars(ids.data(), ids.data() + dash, pid);
    return ec == std::errc{} && end == ids.data() + dash ? pid : 0;
}

void RemoveLeftoverTemporaries(const std::string& directory) {
    const pid_t self = ThisProcess();
    for (const std::string& name : EntriesOf(directory)) {
        const pid_t writer = TemporaryWriterOf(name);
        // This process's own temporaries stay, as another thread may be writing them.
        if (writer <= 0 || writer == self || !WriterGone(writer)) continue;
        RemoveIfPlainFile(directory.empty() ? name : JoinedPath(directory, name));
    }
}
