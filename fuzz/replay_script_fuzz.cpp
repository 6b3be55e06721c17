// The replay tool's script parser over arbitrary text: a refusal names its line, and an accepted script
// ends at a time inside the script's limit, never at a wrapped one.
#include "fuzz_support.h"
#include "hosts/replay/host_replay.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    ReplaySetUp({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const auto error = ReplayLoadScript(script);
    if (error) {
        FuzzCheck(error->starts_with("line "), "a refusal names its line");
        return 0;
    }
    const std::int64_t endUs = ReplayScriptEndUs();
    FuzzCheck(endUs >= 0 && endUs <= ReplayLongestScriptMs * 1000, "the script ends inside its limit");
    return 0;
}
