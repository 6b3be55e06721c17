/*
 * Holds a child process still, reads its memory and descriptor figures from /proc and lets it run
 * on. StatusKb picks single fields out of one copy of the status text, while HeapKb adds up
 * address ranges. Sizes are in kB.
 */
#include "process_sample.h"

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace reliability {

namespace {

// Takes 1234 from "VmRSS:    1234 kB": the stream skips the blanks and stops at the unit. A
// missing field gives -1.
long StatusKb(const std::string& status, const std::string& field) {
    const std::size_t at = status.find(field + ":");
    if (at == std::string::npos) return -1;
    std::istringstream value(status.substr(at + field.size() + 1));
    long kb = -1;
    value >> kb;
    return kb;
}

long HeapKb(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    long kb = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.find("[heap]") == std::string::npos) continue;
        const std::size_t dash = line.find('-'), space = line.find(' ');
        // A line starting 55d0000-55f1000 spans 0x21000 bytes, which adds 132 kB.
        kb += static_cast<long>((std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16) -
                                 std::stoull(line.substr(0, dash), nullptr, 16)) /
                                1024);
    }
    return kb;
}

} // namespace

ProcessSample SampleProcess(pid_t pid) {
    kill(pid, SIGSTOP);
    int status = 0;
    // kill only sends the signal; WUNTRACED lets waitpid return once the child has stopped, so the
    // reading starts after that.
    waitpid(pid, &status, WUNTRACED);
    ProcessSample sample;
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::stringstream text;
    text << file.rdbuf();
    sample.dataKb = StatusKb(text.str(), "VmData");
    sample.rssKb = StatusKb(text.str(), "VmRSS");
    sample.heapKb = HeapKb(pid);
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++sample.descriptors;
    kill(pid, SIGCONT);
    return sample;
}

} // namespace reliability
