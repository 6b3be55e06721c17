/*
 * Turns picture files into their counterpart format, prints one as grid text, or builds one from
 * grid text. Input travels from ReadFileHead through a reader or ParseGridText to a PixelGrid,
 * then through OutputBytes to a whole-file write that must not replace the input. ConvertFiles
 * writes file by file or, for several durable outputs, gathers Conversion and PendingWrite entries
 * that FlushBatch commits and reports together. The three commands report failures on standard
 * error and return 0 or 1 as the exit code.
 */
#include "formats/icon.h"
#include "formats/image_buffer.h"
#include "ktpico.h"

#include <cstdio>
#include <string_view>

namespace {

// Files converted between two flushes with --sync: outputs wait under temporary names for one flush
// of the batch and then their renames; this bounds the temporaries on disk at any moment.
constexpr std::size_t BatchSize = 1024;
// In bytes: 1048576. WriteFromText reads one byte more than this, so a larger file is noticed
// without being read whole.
constexpr std::size_t GridTextLimit = 1 << 20;

// Digits and other characters are ignored, but at least one capital is required: "KTP" gives true,
// while "Ktp", "123" and an empty text give false.
bool AllUpper(std::string_view text) {
    bool letter = false;
    for (char c : text) {
        if (c >= 'a' && c <= 'z') return false;
        if (c >= 'A' && c <= 'Z') letter = true;
    }
    return letter;
}

std::vector<std::uint8_t> OutputBytes(const PixelGrid& grid, Direction direction) {
    if (direction == Direction::ToImage) return PackImageFile(grid);
    const auto icon = EncodeIcon(grid);
    return {icon.begin(), icon.end()};
}

// Outcome of one input in a batch, kept until the flush. pending is an index into writes, not a
// pointer, because that vector may move its elements as it grows.
struct Conversion {
    std::string input;
    std::string message; // the failure line, empty when it went well
    std::size_t pending = 0;
    bool writing = false;
};

// Commits first, since a rename can still fail, then reports in input order. Each input counts as
// at most one failure. Both vectors are emptied together because the pending indices hold only for
// this pair.
void FlushBatch(std::vector<Conversion>& batch, std::vector<PendingWrite>& writes, int& failed) {
    CommitWrites(writes, true);
    for (const auto& c : batch) {
        // The writing flag decides, not pending: an input that failed to load also has pending 0
        // and would otherwise be blamed for the first write's error.
        const PendingWrite* w = c.writing ? &writes[c.pending] : nullptr;
        if (w && !w->error.empty())
            ReportFailure(w->target, w->error);
        else if (!c.message.empty())
            ReportFailure(c.input, c.message);
        else
            continue;
        ++failed;
    }
    batch.clear();
    writes.clear();
}

} // namespace

// Goes to standard error so that the grid text of ShowFile stays alone on standard output.
// Counting the failure is left to the caller.
void ReportFailure(const std::string& what, const std::string& reason) {
    std::fprintf(stderr, "ktpico: %s: %s\n", what.c_str(), reason.c_str());
}

// The case style comes from the extension, or from the stem when there is none: towards an icon,
// "a/PIC.KTP" becomes "a/PIC.ICO", "a/Pic.ktp" becomes "a/Pic.ico" and "README" becomes
// "README.ICO".
std::string OutputPathFor(const std::string& input, const std::string& outDir, Direction direction) {
    const auto slash = input.find_last_of('/');
    const std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    // A leading dot starts a hidden name, not an extension, so ".ktp" keeps its whole name as the
    // stem.
    const bool hasExtension = dot != std::string::npos && dot != 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const bool upper =
        AllUpper(hasExtension ? std::string_view(name).substr(dot + 1) : std::string_view(stem));
    std::string ext = direction == Direction::ToIcon ? ".ico" : ".ktp";
    if (upper)
        for (char& c : ext) c = static_cast<char>(c == '.' ? c : c - 'a' + 'A');
    if (!outDir.empty()) return (outDir.back() == '/' ? outDir : outDir + "/") + stem + ext;
    return (slash == std::string::npos ? std::string() : input.substr(0, slash + 1)) + stem + ext;
}

// A failed file is counted and the loop goes on to the next one. A single durable file skips
// batching and is synced by WriteWhole itself.
int ConvertFiles(const std::vector<std::string>& inputs, const std::string& outDir, Direction direction,
                 bool durable) {
    // Many files with --sync go in batches, so that one flush serves a whole batch.
    const bool batched = durable && inputs.size() > 1;
    // The limit belongs to the input format, so converting to an icon reads at most the length of
    // an image file.
    const std::size_t limit = direction == Direction::ToIcon ? ImageFileBytes : IconFileBytes;
    std::vector<Conversion> batch;
    std::vector<PendingWrite> writes;
    int failed = 0;
    for (const std::string& input : inputs) {
        Conversion c{input, {}, 0, false};
        const FileHead head = ReadFileHead(input, limit);
        LoadedPicture picture;
        if (head.error.empty())
            picture = direction == Direction::ToIcon ? GridOfImageFile(head) : GridOfIconFile(head);
        c.message = head.error.empty() ? picture.error : head.error;
        if (c.message.empty()) {
            const std::string output = OutputPathFor(input, outDir, direction);
            bool isInput = false;
            if (!batched) {
                const WriteResult w =
                    WriteWhole(output, OutputBytes(picture.grid, direction), head.identity, durable);
                isInput = w.isKept;
                if (!w.error.empty()) {
                    ReportFailure(output, w.error);
                    ++failed;
                }
            } else if (IsFile(output, head.identity)) {
                // BeginWrite is not told which file to keep, so the input must be recognised here,
                // before a temporary is made.
                isInput = true;
            } else {
                // Taken before push_back, so it is the index of the element about to be added.
                c.pending = writes.size();
                c.writing = true;
                // No sync per file here: FlushBatch asks CommitWrites for one flush before the
                // renames.
                writes.push_back(BeginWrite(output, OutputBytes(picture.grid, direction), false));
            }
            if (isInput) c.message = "the output " + output + " would replace this file";
        }
        if (!batched && !c.message.empty()) {
            ReportFailure(input, c.message);
            ++failed;
        }
        if (batched) batch.push_back(std::move(c));
        // Temporaries of the current batch must be removed before the process ends by the signal.
        // Outputs of batches already flushed stay.
        if (InterruptSignal() != 0) {
            AbandonWrites(writes);
            DieOfInterrupt();
        }
        // Failed inputs count towards the size too. With 2500 inputs, flushes come after 1024 and
        // 2048, and the remaining 452 are flushed after the loop.
        if (batch.size() == BatchSize) FlushBatch(batch, writes, failed);
    }
    if (!batch.empty()) FlushBatch(batch, writes, failed);
    return failed == 0 ? 0 : 1;
}

// Goes by the name alone: whatever is not named as an icon is read as an image file.
int ShowFile(const std::string& path) {
    const PictureKind kind = KindOfName(path);
    const FileHead head = ReadFileHead(path, kind == PictureKind::Icon ? IconFileBytes : ImageFileBytes);
    LoadedPicture picture;
    if (head.error.empty())
        picture = kind == PictureKind::Icon ? GridOfIconFile(head) : GridOfImageFile(head);
    const std::string& error = head.error.empty() ? picture.error : head.error;
    if (!error.empty()) {
        ReportFailure(path, error);
        return 1;
    }
    const std::string text = FormatGridText(picture.grid);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Buffered text may fail to reach its destination only at the flush, so that result sets the
    // exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int WriteFromText(const std::string& gridPath, const std::string& outPath, bool durable) {
    const FileHead head = ReadFileHead(gridPath, GridTextLimit + 1);
    if (!head.error.empty()) {
        ReportFailure(gridPath, head.error);
        return 1;
    }
    // Exactly 1048576 bytes pass; the one extra byte asked for above is what reveals a longer
    // file.
    if (head.bytes.size() > GridTextLimit) {
        ReportFailure(gridPath, "too large for grid text");
        return 1;
    }
    const ParsedGrid parsed =
        ParseGridText(std::string_view(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size()));
    if (!parsed.error.empty()) {
        // Gives the place as "grid.txt:7", so the user can find the offending line.
        ReportFailure(gridPath + ":" + std::to_string(parsed.errorLine), parsed.error);
        return 1;
    }
    const Direction direction =
        KindOfName(outPath) == PictureKind::Icon ? Direction::ToIcon : Direction::ToImage;
    const WriteResult w = WriteWhole(outPath, OutputBytes(parsed.grid, direction), head.identity, durable);
    // Passing the grid file's identity to WriteWhole keeps an output path that names the same file
    // from destroying the text; that case has no error of its own and gets one here.
    const std::string error = w.isKept ? "is the grid text itself: not replaced" : w.error;
    if (!error.empty()) {
        ReportFailure(outPath, error);
        return 1;
    }
    return 0;
}
