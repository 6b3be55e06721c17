#pragma once
// The one naming scheme of whole-or-nothing writes: a file is written under a hidden name beside its
// target, ".NAME.PID-SERIAL.tmp", and renamed over the target once complete. Hidden, so that no
// directory scan of the programs ever lists it; the process id and a serial keep writers apart.
#include <unistd.h>

#include <string>
#include <string_view>

inline std::string TemporaryNameFor(std::string_view directory, std::string_view name, unsigned serial) {
    std::string path(directory);
    if (path.empty() || path.back() != '/') path += '/';
    return path + "." + std::string(name) + "." + std::to_string(getpid()) + "-" + std::to_string(serial) +
           ".tmp";
}
