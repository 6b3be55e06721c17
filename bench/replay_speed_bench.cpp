// How much faster than real time the replay host runs a session: one emulated minute of a program that
// draws and polls, with a scripted user moving the mouse. The "speedup" counter is emulated seconds per
// real second; the target is at least 200.
#include "hosts/replay/host_replay.h"
#include "platform/graph.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/timer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr std::int64_t SessionMs = 60'000;

// The user moves the mouse every 50 ms and clicks once a second; the script outlasts the session.
std::string UserScript() {
    std::string script;
    for (int t = 0; t < SessionMs; t += 50) {
        script += "move " + std::to_string(t / 50 % 640) + " " + std::to_string(t / 100 % 480) + "\n";
        if (t % 1000 == 0)
            script += "click left 40\nwait 10\n";
        else
            script += "wait 50\n";
    }
    return script + "wait 600000\n";
}

void Poll() {
    MouseDriverRegisters regs;
    regs.ax = 3;
    MouseDriverInterrupt(regs); // the driver charges its poll, as the keyboard does
    (void)KeyPressed();
}

void StartSession(const std::string& script) {
    ReplaySetUp({});
    if (ReplayLoadScript(script)) std::abort();
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    MouseDriverRegisters reset;
    MouseDriverInterrupt(reset);
}

// Mostly waiting for the user, as the programs do, with a small drawing now and then.
void BM_ReplayMinuteOfPollingAndDrawing(benchmark::State& state) {
    const std::string script = UserScript();
    for (auto _ : state) {
        StartSession(script);
        for (int step = 0; ClockNowMs() < SessionMs; ++step) {
            if (step % 20 == 0) {
                SetFillStyle(SolidFill, step % 16);
                Bar(step % 600, step % 440, step % 600 + 31, step % 440 + 31);
                SetColor(15 - step % 16);
                Line(0, step % 480, 639, 479 - step % 480);
                OutTextXY(8, 460, "HOOFDMENU");
            }
            Poll();
        }
    }
    state.counters["speedup"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SessionMs / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayMinuteOfPollingAndDrawing)->Unit(benchmark::kMillisecond);

// Drawing without pause, the worst case: full-screen fills and pixel by pixel pictures between polls.
void BM_ReplayMinuteOfHeavyDrawing(benchmark::State& state) {
    const std::string script = UserScript();
    for (auto _ : state) {
        StartSession(script);
        for (int step = 0; ClockNowMs() < SessionMs; ++step) {
            SetFillStyle(step % 2 == 0 ? SolidFill : InterleaveFill, step % 16);
            Bar(0, 0, 639, 479);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) PutPixel(591 + x, 11 + y, x ^ y);
            Poll();
        }
    }
    state.counters["speedup"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * SessionMs / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayMinuteOfHeavyDrawing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
