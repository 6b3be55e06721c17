#pragma once
// A small program of the hosts' own that draws and polls, for trying a host without the real programs:
// colour bars, a spot where the left button is held, a tone while the right one is, typed keys shown.
namespace demo {
[[noreturn]] void Program();
}
