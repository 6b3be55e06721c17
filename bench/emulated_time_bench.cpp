// How long the programs' drawing takes in emulated time, the measure of the cost model: the dissolve
// of the exit (10,000 small bars), one full-screen bar, and a page of shadowed text with its clearing.
// Real time per iteration is what Google Benchmark reports; the emulated times are the counters.
#include "hosts/replay/host_replay.h"
#include "platform/graph.h"
#include "platform/random.h"
#include "platform/timer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void EnterGraphics() {
    ReplaySetUp({});
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
}

template <typename Draw> double EmulatedMs(Draw draw) {
    const std::int64_t start = ClockNowUs();
    draw();
    return static_cast<double>(ClockNowUs() - start) / 1000.0;
}

void BM_TenThousandSmallBars(benchmark::State& state) {
    EnterGraphics();
    double ms = 0;
    for (auto _ : state) {
        ms = EmulatedMs([] {
            SetFillStyle(SolidFill, 0);
            for (int i = 0; i < 10'000; ++i) {
                const int x = Random(639);
                const int y = Random(479);
                Bar(x, y, x + 5, y + 5);
            }
        });
    }
    state.counters["emulated_ms"] = ms;
    CloseGraph();
}
BENCHMARK(BM_TenThousandSmallBars)->Unit(benchmark::kMillisecond);

void BM_FullScreenBar(benchmark::State& state) {
    EnterGraphics();
    double ms = 0;
    for (auto _ : state) {
        ms = EmulatedMs([] {
            SetFillStyle(SolidFill, 1);
            Bar(0, 0, ScreenWidth - 1, ScreenHeight - 1);
        });
    }
    state.counters["emulated_ms"] = ms;
    CloseGraph();
}
BENCHMARK(BM_FullScreenBar)->Unit(benchmark::kMicrosecond);

void BM_ShadowedTextPage(benchmark::State& state) {
    EnterGraphics();
    constexpr int Lines = 4, Columns = 60, Cell = 8, Left = 40, Top = 100;
    double ms = 0;
    for (auto _ : state) {
        ms = EmulatedMs([] {
            SetTextStyle(DefaultFont, HorizDir, 1);
            for (int line = 0; line < Lines; ++line) {
                for (int column = 0; column < Columns; ++column) {
                    const std::string text(1, static_cast<char>('A' + (line * Columns + column) % 26));
                    const int x = Left + column * Cell, y = Top + line * Cell;
                    SetColor(11);
                    OutTextXY(x, y, text);
                    SetColor(0);
                    OutTextXY(x + 1, y + 1, text);
                }
            }
            SetFillStyle(SolidFill, 8);
            Bar(Left, Top, Left + Columns * Cell, Top + Lines * Cell);
        });
    }
    state.counters["emulated_ms"] = ms;
    CloseGraph();
}
BENCHMARK(BM_ShadowedTextPage)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
