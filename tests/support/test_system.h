#pragma once
// What the tests ask of the system beyond the standard library, one file per system
// (test_system_posix.cpp, test_system_windows.cpp): where a system has no such thing, the call says
// so and the test that needs it skips.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A host path as the programs' DOS shows it: "C:\TMP\X" for /tmp/x on POSIX, where C: is the root;
// the path itself in upper case on Windows, whose drives DOS's are.
std::string DosFormOf(const std::filesystem::path& hostPath);
// Whether the system keeps CON, NUL, COM1 and the like for its devices (Windows).
bool DeviceNamesReserved();
// Whether a test can make named pipes and symbolic links here.
bool SpecialFilesExist();
// A named pipe at path; false where the system has none there.
bool MakeFifo(const std::filesystem::path& path);
void SetEnvironment(const char* name, const char* value);
// Whether taking a file's permissions away keeps this process from reading it (not for root, nor on
// Windows, where the permissions of the standard library are only the read-only attribute).
bool PermissionsStopReads();
// The permissions a new file gets (0666 under the umask), where the system has such permissions.
std::optional<unsigned> NewFileMode();
unsigned ModeOf(const std::filesystem::path& path);
bool ResourceLimitsExist();
// The limits a test sets for a process it has made for that (false where the system has none): the
// largest file it may write, with its signal ignored so that the write fails; the open files.
bool LimitFileSize(std::uint64_t bytes);
void LiftFileSizeLimit();
bool LimitOpenFiles(unsigned count);
// The most memory this process has held, in kilobytes.
long PeakMemoryKilobytes();
// Ends this process after the deadline, saying on standard error what it waited for (exit status 124):
// for a test, or a death test's statement, that waits in-process for input that may never come. A
// deadline of 0 lifts it. Where the system has no alarms, nothing.
void EndAfter(unsigned seconds, const char* awaited);
// Starts argv, stops it after a while as a user's interrupt or a kill does (SIGTERM; on Windows the
// process is ended), waits for it and gives its exit code (128 + the signal when a signal ended it).
int RunAndStop(const std::vector<std::string>& argv, std::chrono::milliseconds after);
// What RunProcess throws for a child past its deadline, on every system alike: the command and what it
// had written.
std::string OverdueReport(const std::vector<std::string>& argv, std::chrono::seconds deadline,
                          const std::string& out, const std::string& err);
#ifndef _WIN32
// In a forked child: becomes argv[0] run with argv, or ends with exit code 127 where it cannot.
[[noreturn]] void ExecOrExit(const std::vector<std::string>& argv);
#endif

} // namespace testing_support
