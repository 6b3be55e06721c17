#pragma once
// What the fuzz targets share: a property check that stops the run with its reason, a scratch directory
// of their own, the machine the programs run on, and a watch on the largest single allocation.
#include <cstddef>
#include <string>

// A broken property is a finding: the fuzzer keeps the input that broke it.
void FuzzCheck(bool holds, const char* property);

// A fresh directory under the system's temporary directory, removed with all it holds when the run ends.
std::string FuzzScratchDirectory(const char* what);

// The headless machine with a mouse driver, graphics mode, the registered font and no scripted user.
void FuzzPowerOn();

// Writes bytes as the file path, replacing what was there.
void FuzzWriteFile(const std::string& path, const unsigned char* data, std::size_t size);

// The largest single allocation made between FuzzWatchAllocations and FuzzLargestAllocation.
void FuzzWatchAllocations();
std::size_t FuzzLargestAllocation();
