#pragma once
// The answer to a name or path that cannot be used: 500 Hz for 500 ms, no message.
namespace rastrum {

void RefusalTone();

} // namespace rastrum
