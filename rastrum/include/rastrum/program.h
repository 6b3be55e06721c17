#pragma once
// RASTRUM, the icon-to-image converter: start-up to the main menu, which never returns.
namespace rastrum {
[[noreturn]] void Program();
}
