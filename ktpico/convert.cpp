#include "convert.h"

#include "formats/colours.h"
#include "formats/grid_png.h"
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "formats/png_codec.h"
#include "formats/sized_icon.h"
#include "interrupt.h"
#include "names/dos_name.h"
#include "output.h"
#include "safe_write.h"
#include "system.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>

namespace {

// Files converted between two reports: outputs of a --sync batch wait under temporary names for one
// flush of the batch and then their renames; this bounds the temporaries on disk at any moment.
constexpr std::size_t BatchSize = 1024;
constexpr auto ProgressAfter = std::chrono::seconds(1);
// Files converted by one job before the number of jobs is chosen, when the user has not chosen it.
constexpr std::size_t SampleSize = 64;

// Time spent reading and decoding, and writing, over the files done so far (nanoseconds).
std::atomic<long long> decodeTime = 0;
std::atomic<long long> writeTime = 0;

long long Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

bool AllUpper(std::string_view text) {
    bool letter = false;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') return false;
        if (c >= 'A' && c <= 'Z') letter = true;
    }
    return letter;
}

} // namespace

namespace {

struct Conversion {
    std::string input;
    std::string output;
    std::string refusal; // set before the run: the line for input
    std::string message; // the failure line, empty when it went well
    std::string what;    // the file the message is about
    PendingWrite pending;
    bool writing = false;
    bool renamed = false; // --dos-names gave the output another name than the input's
};

void ConvertOne(Conversion& c, Target target, const ConvertOptions& options, bool batched, bool parallel) {
    c.what = c.input;
    if (!c.refusal.empty()) {
        c.message = c.refusal;
        return;
    }
    // to-ico reads no more than an icon of the programs' own, which it copies, or an image file needs.
    const std::size_t limit = target == Target::Icon ? IconFileBytes : PictureReadLimit;
    const auto start = std::chrono::steady_clock::now();
    const FileHead head = ReadFileHead(c.input, limit);
    if (!head.error.empty()) {
        c.message = head.error;
        return;
    }
    Converted converted = ConvertBytes(BytesOf(head), target, options.picture);
    decodeTime += Since(start);
    if (!converted.error.empty()) {
        c.message = converted.error;
        return;
    }
    if (c.input == "-") {
        if (!WriteStandardOutput(converted.bytes)) c.message = "cannot write to standard output";
        return;
    }
    // Earlier outputs are replaced one at a time: on a journalled file system, renames over them from
    // many threads at once took twice as long as the same renames one after another. New files are
    // named in parallel at no such cost.
    static std::mutex replacing;
    std::unique_lock lock(replacing, std::defer_lock);
    if (parallel && KindOfPath(c.output) != PathKind::Missing) lock.lock();
    const auto writeStart = std::chrono::steady_clock::now();
    struct Timed {
        std::chrono::steady_clock::time_point from;
        ~Timed() { writeTime += Since(from); }
    } timed{writeStart};
    // A copy over its own input would change nothing; it is made only under a new name.
    // With --dos-names, a file of the kind already under the name it would get is listed as it is:
    // nothing to write, and nothing refused (a batch of *.ico keeps those that need no new name).
    const bool listedAlready = converted.copy && options.dosNames;
    const std::string kept =
        listedAlready    ? std::string()
        : converted.copy ? WrongCommand(target == Target::Image ? PictureKind::Image : PictureKind::Icon) +
                               ", and " + (target == Target::Image ? "to-ktp" : "to-ico") +
                               " copies one only under a new name (--dos-names or -o DIR)"
                         : "the output " + c.output + " would replace this file";
    if (!batched) {
        const WriteResult w = WriteWhole(c.output, converted.bytes, head.identity, options.durable);
        if (w.isKept) {
            c.message = kept;
        } else if (!w.error.empty()) {
            c.what = c.output;
            c.message = w.error;
        }
    } else if (IsFile(c.output, head.identity)) {
        c.message = kept;
    } else {
        c.pending = BeginWrite(c.output, converted.bytes, false);
        c.writing = true;
    }
}

// The directory part of an output path, with its slash, and its name.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const auto slash = LastSeparator(path);
    if (slash == std::string::npos) return {{}, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// One directory's one key however it is named: relative or absolute, through "." and "..", through a
// link; a directory that does not exist (yet) as written.
std::string DirectoryKey(const std::string& directory) {
    const std::string here = directory + ".";
    const std::u8string text(here.begin(), here.end());
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(text, error);
    const std::filesystem::path resolved =
        error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    if (error) return NormalPath(here);
    const std::u8string out = resolved.u8string();
    return NormalPath({out.begin(), out.end()});
}

// One file's one key however it is named, its directory as DirectoryKey's; the name itself as given,
// so that a link under a name of its own is an input, and gives an output, of its own.
std::string FileKey(const std::string& path) {
    const auto [directory, name] = SplitPath(path);
    return DirectoryKey(directory) + DirectorySeparator + name;
}

// --dos-names: in each output directory the names DOS holds, clashes numbered in input order. An input
// given twice is named once, so that its second output is refused as ever.
void GiveDosNames(std::vector<Conversion>& all) {
    std::map<std::string, std::size_t> firstOf; // input -> its first place
    std::map<std::string, std::vector<std::size_t>> byDirectory;
    std::vector<std::size_t> sameAs(all.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].input == "-") continue;
        const auto [at, isNew] = firstOf.emplace(FileKey(all[i].input), i);
        if (!isNew) {
            sameAs[i] = at->second;
            continue;
        }
        byDirectory[DirectoryKey(SplitPath(all[i].output).first)].push_back(i);
    }
    for (const auto& [directory, members] : byDirectory) {
        std::vector<std::string> names;
        for (const std::size_t i : members) names.push_back(SplitPath(all[i].output).second);
        const std::vector<std::string> dosNames = DosNamesOf(names);
        for (std::size_t k = 0; k < members.size(); ++k) {
            Conversion& c = all[members[k]];
            c.renamed = names[k] != dosNames[k];
            c.output = SplitPath(c.output).first + dosNames[k];
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        if (sameAs[i] != all.size()) {
            all[i].output = all[sameAs[i]].output;
            all[i].renamed = all[sameAs[i]].renamed;
        }
}

// How many of the outputs the programs' directory search would not list: names DOS cannot hold, and a
// second spelling of a name already in the same directory.
std::size_t UnlistedOutputs(const std::vector<Conversion>& all) {
    std::size_t unlisted = 0;
    std::map<std::string, std::string> spellingOf; // directory and upper-case name -> the name
    for (const Conversion& c : all) {
        if (c.input == "-" || !c.refusal.empty()) continue;
        const auto [directory, name] = SplitPath(c.output);
        if (!IsDosName(name)) {
            ++unlisted;
            continue;
        }
        const std::string key = DirectoryKey(directory) + "/" + DosNameOf(name);
        const auto [at, isNew] = spellingOf.emplace(key, name);
        if (!isNew && at->second != name) ++unlisted;
    }
    return unlisted;
}

// Whether a progress line stands on the terminal, to be cleared before the next report.
bool progressShown = false;

// Runs every conversion of the batch, jobs at a time, with a progress line on a terminal.
void RunBatch(std::vector<Conversion>& batch, Target target, const ConvertOptions& options, bool batched,
              unsigned jobs, std::size_t doneBefore, std::size_t total) {
    std::atomic<std::size_t> next = 0;
    std::atomic<std::size_t> done = 0;
    std::mutex m;
    std::condition_variable finished;
    auto work = [&] {
        for (std::size_t i; InterruptSignal() == 0 && (i = next++) < batch.size();) {
            ConvertOne(batch[i], target, options, batched, jobs > 1);
            if (++done == batch.size()) {
                std::lock_guard lock(m);
                finished.notify_one();
            }
        }
        std::lock_guard lock(m);
        finished.notify_one();
    };
    // Even one job works beside this thread, which shows the progress.
    const unsigned threads = static_cast<unsigned>(std::min<std::size_t>(jobs, batch.size()));
    if (batch.size() == 1) {
        work();
        return;
    }
    static const auto start = std::chrono::steady_clock::now();
    static const bool terminal = ErrorsOnTerminal();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
    {
        std::unique_lock lock(m);
        while (done < batch.size() && InterruptSignal() == 0) {
            finished.wait_for(lock, std::chrono::milliseconds(200));
            if (terminal && std::chrono::steady_clock::now() - start > ProgressAfter) {
                std::fprintf(stderr, "\rktpico: %zu of %zu files", doneBefore + done, total);
                progressShown = true;
            }
        }
    }
    for (auto& w : workers) w.join();
}

} // namespace

std::string OutputPathFor(const std::string& input, const std::string& outDir, Target target) {
    const auto [directory, name] = SplitPath(input);
    const auto dot = name.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const bool upper =
        AllUpper(hasExtension ? std::string_view(name).substr(dot + 1) : std::string_view(stem));
    std::string ext = target == Target::Icon ? ".ico" : target == Target::Image ? ".ktp" : ".png";
    if (upper)
        for (char& c : ext) c = static_cast<char>(c == '.' ? c : c - 'a' + 'A');
    if (!outDir.empty())
        return (LastSeparator(outDir) == outDir.size() - 1 ? outDir : outDir + DirectorySeparator) + stem +
               ext;
    return directory + stem + ext;
}

int ConvertFiles(const std::vector<std::string>& inputs, Target target, const ConvertOptions& options) {
    // Many files with --sync go in batches, so that one flush serves a whole batch.
    const bool batched = options.durable && inputs.size() > 1;
    // Unless told, one job converts a first few files; more jobs follow only where decoding costs more
    // than writing: small pictures of our own layouts are done fastest by one job, whose writes more
    // threads would only crowd, and true-colour icons with many entries by every core.
    unsigned jobs = options.jobs != 0 ? options.jobs : 1;
    const bool choose = options.jobs == 0 && inputs.size() > SampleSize;
    // Two inputs that would give one output: the first keeps it, the later ones are refused.
    std::map<std::string, std::size_t> firstFor;
    std::vector<Conversion> all(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Conversion& c = all[i];
        c.input = inputs[i];
        if (c.input == "-") continue;
        c.output = OutputPathFor(c.input, options.outDir, target);
    }
    if (options.dosNames) GiveDosNames(all);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Conversion& c = all[i];
        if (c.input == "-") continue;
        const auto [at, isNew] = firstFor.emplace(FileKey(c.output), i);
        if (!isNew)
            c.refusal =
                "its output " + c.output + " is also the output of " + inputs[at->second] + ": not replaced";
    }
    // Only the programs' own files are listed by them; a PNG never is.
    if (!options.dosNames && target != Target::Png)
        if (const std::size_t unlisted = UnlistedOutputs(all); unlisted > 0)
            std::fprintf(
                stderr,
                "ktpico: warning: the programs would not list %zu of the outputs (DOS holds only 8.3 "
                "names, case ignored); --dos-names gives every output a name they list\n",
                unlisted);
    std::size_t failed = 0;
    for (std::size_t from = 0, size = choose ? SampleSize : BatchSize; from < all.size();
         from += size, size = BatchSize) {
        std::vector<Conversion> batch(
            std::make_move_iterator(all.begin() + static_cast<long>(from)),
            std::make_move_iterator(all.begin() + static_cast<long>(std::min(from + size, all.size()))));
        RunBatch(batch, target, options, batched, jobs, from, all.size());
        if (choose && from == 0 && decodeTime > writeTime)
            jobs = std::max(1u, std::thread::hardware_concurrency());
        if (InterruptSignal() != 0) {
            for (auto& c : batch)
                if (c.writing) AbandonWrites(std::span(&c.pending, 1));
            DieOfInterrupt();
        }
        if (batched) {
            std::vector<PendingWrite> writes;
            for (auto& c : batch)
                if (c.writing) writes.push_back(std::move(c.pending));
            CommitWrites(writes, true);
            std::size_t w = 0;
            for (auto& c : batch)
                if (c.writing && !writes[w++].error.empty()) {
                    c.what = writes[w - 1].target;
                    c.message = writes[w - 1].error;
                }
        }
        if (progressShown) std::fputs("\r\033[K", stderr);
        progressShown = false;
        // Each output --dos-names renamed, in input order with the failures: names cut to eight
        // characters and numbered (MODERN~1, MODER~10) say which input they were only here.
        for (const auto& c : batch) {
            if (c.message.empty()) {
                if (c.renamed) std::fprintf(stderr, "%s -> %s\n", c.input.c_str(), c.output.c_str());
                continue;
            }
            ReportFailure(c.what, c.message);
            ++failed;
        }
    }
    if (inputs.size() > 1)
        std::fprintf(stderr, "%zu files: %zu converted, %zu refused\n", inputs.size(), inputs.size() - failed,
                     failed);
    return failed == 0 ? 0 : 1;
}
