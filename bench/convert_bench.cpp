// Batch conversion speed: ktpico converting 10,000 files in one process, beside the file-system floor
// of reading each input whole and writing a file of the output's size (BM_Paired*: the ratio counter
// is ktpico's time over the floor's; *OneJob with -j 1, the others on every core). Each runs into an empty
// directory and, as "Replace", over the outputs of an earlier run.
//
//   convert_bench [--ktpico=PATH] [benchmark flags]
//
// PATH defaults to the ktpico built beside this benchmark (../ktpico/ktpico).
#include "formats/icon.h"
#include "formats/image_buffer.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 10000;

std::string KtpicoPath;

struct Corpus {
    fs::path root;
    std::vector<std::string> images; // .ktp inputs
    std::vector<std::string> icons;  // .ico inputs
};

void WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        std::perror(path.c_str());
        std::exit(1);
    }
    close(fd);
}

Corpus& TheCorpus() {
    static Corpus corpus = [] {
        Corpus c;
        c.root = fs::temp_directory_path() / ("ktp-bench-" + std::to_string(getpid()));
        fs::create_directories(c.root / "ktp");
        fs::create_directories(c.root / "ico");
        std::mt19937 rng(1);
        for (int i = 0; i < FileCount; ++i) {
            PixelGrid grid{};
            for (auto& row : grid)
                for (auto& v : row) v = static_cast<std::uint8_t>(rng() % 16);
            std::string stem = "P";
            stem += std::to_string(i);
            c.images.push_back((c.root / "ktp" / (stem + ".KTP")).string());
            c.icons.push_back((c.root / "ico" / (stem + ".ICO")).string());
            WriteFile(c.images.back(), PackImageFile(grid));
            WriteFile(c.icons.back(), EncodeIcon(grid));
        }
        return c;
    }();
    return corpus;
}

fs::path FreshOutput(const std::string& name) {
    const fs::path out = TheCorpus().root / name;
    fs::remove_all(out);
    fs::create_directories(out);
    // Flush the removal now, so that no run pays for the previous one's clean-up.
    sync();
    return out;
}

int RunKtpico(const std::string& command, const fs::path& outDir, const std::vector<std::string>& inputs,
              bool sync, bool oneJob = false) {
    std::vector<std::string> args{KtpicoPath, command, "-o", outDir.string()};
    if (sync) args.push_back("--sync");
    if (oneJob) args.insert(args.end(), {"-j", "1"});
    args.insert(args.end(), inputs.begin(), inputs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// ktpico alone, with --sync.
void KtpicoSynced(benchmark::State& state, const std::string& command, bool fromImages) {
    const auto& inputs = fromImages ? TheCorpus().images : TheCorpus().icons;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path out = FreshOutput("out");
        state.ResumeTiming();
        if (RunKtpico(command, out, inputs, true) != 0) state.SkipWithError("ktpico failed");
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

// The least any converter must do: read each input whole, write a file of the output's size.
void FloorPass(const std::vector<std::string>& inputs, const fs::path& out,
               std::span<const std::uint8_t> output) {
    std::vector<std::uint8_t> buffer(4096);
    for (const std::string& input : inputs) {
        int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
        while (read(fd, buffer.data(), buffer.size()) > 0) {
        }
        close(fd);
        const std::string name = fs::path(input).filename().string();
        WriteFile((out / name).string(), output);
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The floor and ktpico in turns, so that a change in the machine's pace (other work, write-back of
// an earlier run) falls on both alike. The time is ktpico's; the counters are medians over the pairs.
void Paired(benchmark::State& state, const std::string& command, bool fromImages, std::size_t outputBytes,
            bool replace, bool oneJob = false) {
    const auto& inputs = fromImages ? TheCorpus().images : TheCorpus().icons;
    const std::vector<std::uint8_t> output(outputBytes, 0);
    std::vector<double> floorMs, ktpicoMs, ratios;
    for (auto _ : state) {
        const fs::path floorOut = FreshOutput("out");
        if (replace) {
            FloorPass(inputs, floorOut, output);
            sync();
        }
        floorMs.push_back(MillisecondsOf([&] { FloorPass(inputs, floorOut, output); }));
        const fs::path ktpicoOut = FreshOutput("out");
        if (replace) {
            RunKtpico(command, ktpicoOut, inputs, false, oneJob);
            sync();
        }
        int code = 0;
        ktpicoMs.push_back(
            MillisecondsOf([&] { code = RunKtpico(command, ktpicoOut, inputs, false, oneJob); }));
        if (code != 0) state.SkipWithError("ktpico failed");
        ratios.push_back(ktpicoMs.back() / floorMs.back());
        state.SetIterationTime(ktpicoMs.back() / 1000);
    }
    state.counters["floor_ms"] = Median(floorMs);
    state.counters["ktpico_ms"] = Median(ktpicoMs);
    state.counters["ratio"] = Median(ratios);
}

void BM_PairedToIco(benchmark::State& state) {
    Paired(state, "to-ico", true, IconFileBytes, false);
}
void BM_PairedToKtp(benchmark::State& state) {
    Paired(state, "to-ktp", false, ImageFileBytes, false);
}
// One job, as the floor does its work: the cost of the reader itself, without the help of more cores.
void BM_PairedToIcoOneJob(benchmark::State& state) {
    Paired(state, "to-ico", true, IconFileBytes, false, true);
}
void BM_PairedToKtpOneJob(benchmark::State& state) {
    Paired(state, "to-ktp", false, ImageFileBytes, false, true);
}
void BM_PairedReplaceToIco(benchmark::State& state) {
    Paired(state, "to-ico", true, IconFileBytes, true);
}
void BM_PairedReplaceToKtp(benchmark::State& state) {
    Paired(state, "to-ktp", false, ImageFileBytes, true);
}
void BM_PairedReplaceToKtpOneJob(benchmark::State& state) {
    Paired(state, "to-ktp", false, ImageFileBytes, true, true);
}

// The floor of the named way: the same, but each output is written under a temporary name and renamed
// over its target, a batch of 1024 at a time, after one flush of the batch when flush is set.
void SafeFloor(benchmark::State& state, bool fromImages, std::size_t outputBytes, bool flush) {
    const auto& inputs = fromImages ? TheCorpus().images : TheCorpus().icons;
    const std::vector<std::uint8_t> output(outputBytes, 0);
    std::vector<std::uint8_t> buffer(4096);
    std::vector<std::pair<std::string, std::string>> pending;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path out = FreshOutput("out");
        state.ResumeTiming();
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            int fd = open(inputs[i].c_str(), O_RDONLY | O_CLOEXEC);
            while (read(fd, buffer.data(), buffer.size()) > 0) {
            }
            close(fd);
            const std::string name = fs::path(inputs[i]).filename().string();
            pending.emplace_back((out / ("." + name + ".tmp")).string(), (out / name).string());
            WriteFile(pending.back().first, output);
            if (pending.size() == 1024 || i + 1 == inputs.size()) {
                if (flush) {
                    int dir = open(out.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    syncfs(dir);
                    close(dir);
                }
                for (const auto& [temp, target] : pending) rename(temp.c_str(), target.c_str());
                pending.clear();
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

// Named temporaries and renames, without and with one flush per 1024 files: the floor of the named
// way, which ktpico takes over earlier files, with --sync, or where the file system has no unnamed
// files; and ktpico --sync itself.
void BM_RenameFloorToIco(benchmark::State& state) {
    SafeFloor(state, true, IconFileBytes, false);
}
void BM_SafeFloorToIco(benchmark::State& state) {
    SafeFloor(state, true, IconFileBytes, true);
}
void BM_KtpicoSyncToIco(benchmark::State& state) {
    KtpicoSynced(state, "to-ico", true);
}

// The codecs alone, one picture per iteration.
PixelGrid BenchGrid() {
    std::mt19937 rng(2);
    PixelGrid grid{};
    for (auto& row : grid)
        for (auto& v : row) v = static_cast<std::uint8_t>(rng() % 16);
    return grid;
}
void BM_EncodeIcon(benchmark::State& state) {
    const PixelGrid grid = BenchGrid();
    for (auto _ : state) benchmark::DoNotOptimize(EncodeIcon(grid));
}
void BM_DecodeIcon(benchmark::State& state) {
    const auto bytes = EncodeIcon(BenchGrid());
    for (auto _ : state) benchmark::DoNotOptimize(DecodeIcon(bytes));
}
void BM_PackImageFile(benchmark::State& state) {
    const PixelGrid grid = BenchGrid();
    for (auto _ : state) benchmark::DoNotOptimize(PackImageFile(grid));
}
void BM_UnpackImageBuffer(benchmark::State& state) {
    const auto bytes = PackImageFile(BenchGrid());
    for (auto _ : state) benchmark::DoNotOptimize(UnpackImageBuffer(bytes));
}
BENCHMARK(BM_EncodeIcon);
BENCHMARK(BM_DecodeIcon);
BENCHMARK(BM_PackImageFile);
BENCHMARK(BM_UnpackImageBuffer);

#define BATCH_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)
#define PAIRED_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9)
PAIRED_BENCHMARK(BM_PairedToIco);
PAIRED_BENCHMARK(BM_PairedToKtp);
PAIRED_BENCHMARK(BM_PairedToIcoOneJob);
PAIRED_BENCHMARK(BM_PairedToKtpOneJob);
PAIRED_BENCHMARK(BM_PairedReplaceToIco);
PAIRED_BENCHMARK(BM_PairedReplaceToKtp);
PAIRED_BENCHMARK(BM_PairedReplaceToKtpOneJob);
BATCH_BENCHMARK(BM_RenameFloorToIco);
BATCH_BENCHMARK(BM_SafeFloorToIco);
BATCH_BENCHMARK(BM_KtpicoSyncToIco);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ktpico=", 9) == 0)
            KtpicoPath = argv[i] + 9;
        else
            rest.push_back(argv[i]);
    }
    if (KtpicoPath.empty())
        KtpicoPath =
            (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "ktpico" / "ktpico").string();
    if (!fs::exists(KtpicoPath)) {
        std::fprintf(stderr, "convert_bench: no ktpico at %s (use --ktpico=PATH)\n", KtpicoPath.c_str());
        return 1;
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    if (benchmark::ReportUnrecognizedArguments(count, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(TheCorpus().root, ec);
    return 0;
}
