/*
 * Gives the fuzz targets their property check, scratch files, machine start and allocation watch.
 * Failed set-up of files or hooks aborts through the same check as a broken property. The watch
 * shares two atomics with a malloc hook: one call clears the maximum and starts recording, the
 * other stops it and returns the maximum.
 */
#include "fuzz_support.h"

#include "hosts/replay/host_replay.h"
#include "platform/graph.h"

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::atomic<std::size_t> largestAllocation{0};
std::atomic<bool> watching{false};

void OnMalloc(const volatile void* /*pointer*/, std::size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    if (size > largestAllocation.load(std::memory_order_relaxed)) largestAllocation = size;
}

void OnFree(const volatile void* /*pointer*/) {}

} // namespace

void FuzzCheck(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

std::string FuzzScratchDirectory(const char* what) {
    // Constructed before the exit handler is registered, so it is destroyed only after that
    // handler has walked it.
    static std::vector<std::string> made;
    std::string pattern = (std::filesystem::temp_directory_path() / "ktp-fuzz-").string() + what + "-XXXXXX";
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    FuzzCheck(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    // libFuzzer ends a run through exit, so the directories go with it.
    if (made.empty())
        std::atexit([] {
            // With an error code, a failed removal does not throw and the remaining directories
            // still get their turn.
            std::error_code ec;
            for (const std::string& dir : made) std::filesystem::remove_all(dir, ec);
        });
    made.push_back(pattern);
    return pattern;
}

void FuzzPowerOn() {
    ReplaySetUp({});
    RegisterBGIdriver();
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "resultaat");
    RegisterBGIfont();
}

void FuzzWriteFile(const std::string& path, const unsigned char* data, std::size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    FuzzCheck(out != nullptr, "the scratch file can be written");
    FuzzCheck(size == 0 || std::fwrite(data, 1, size, out) == size, "the scratch file takes every byte");
    // Buffered bytes may reach the file only here, so a full disk can first show at the close.
    FuzzCheck(std::fclose(out) == 0, "the scratch file closes");
}

void FuzzWatchAllocations() {
    // A static, so repeated calls, one per input, install the hooks once.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    FuzzCheck(installed, "the allocation hooks are installed");
    largestAllocation = 0;
    watching = true;
}

std::size_t FuzzLargestAllocation() {
    watching = false;
    return largestAllocation;
}
