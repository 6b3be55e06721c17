#pragma once
// The one naming scheme of whole-or-nothing writes: a file is written under a hidden name beside its
// target, ".NAME.PID-SERIAL.tmp", and renamed over the target once complete. Hidden, so that no
// directory scan of the programs ever lists it; the process id and a serial keep writers apart. A
// writer that was killed leaves its temporary behind; the next writer in that directory removes it once
// its process is gone.
#include <sys/types.h>

#include <string>
#include <string_view>

std::string TemporaryNameFor(std::string_view directory, std::string_view name, unsigned serial);
// The process id of a temporary's name, or 0 when the name is not one of a writer's temporaries.
pid_t TemporaryWriterOf(std::string_view name);
// Removes the temporaries in directory whose writers no longer run. A live writer's temporary, and
// anything that is not a writer's plain file, stays.
void RemoveLeftoverTemporaries(const std::string& directory);
