#pragma once
// What the temporaries' scheme asks of the system: this process's id, whether a writer still runs,
// and a directory's names. One implementation per system (writer_process_posix.cpp,
// writer_process_windows.cpp), chosen by the build.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

// directory and name as one path: with '/' between them; on Windows with '\\' (a \\?\ path takes no
// '/'), and with nothing after a drive alone ("C:" is that drive's current directory).
std::string JoinedPath(std::string_view directory, std::string_view name);
pid_t ThisProcess();
// True only when no process of that id runs; a process that cannot be asked counts as running.
bool WriterGone(pid_t writer);
// The names of directory's entries, as the system spells them (UTF-8 on Windows); none when it
// cannot be read.
std::vector<std::string> EntriesOf(const std::string& directory);
// Removes path when it is a regular file (not a link, a directory or a device).
void RemoveIfPlainFile(const std::string& path);
