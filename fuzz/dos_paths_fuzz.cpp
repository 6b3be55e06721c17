// DOS path resolution and the directory search over arbitrary paths and masks, in a directory that
// holds what directories hold: names in both cases, long and hidden names, a pipe, links that loop or
// lead nowhere, a directory named like a file. Nothing may be reported that DOS could not hold, no
// error may be other than DOS's own, and a write that is dropped leaves nothing behind.
#include "fuzz_support.h"
#include "platform/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string work;

bool KnownResult(int code) {
    static const std::set<int> known{0,
                                     DosFileNotFound,
                                     DosPathNotFound,
                                     DosTooManyOpenFiles,
                                     DosAccessDenied,
                                     DosInvalidDrive,
                                     DosNoMoreFiles,
                                     DiskReadError};
    return known.contains(code);
}

bool ReportableName(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::size_t base = std::min(dot, name.size());
    return !name.empty() && name.size() <= 12 && base >= 1 && base <= 8 && name.rfind('.') == dot &&
           (dot == std::string_view::npos || name.size() - dot - 1 <= 3) &&
           std::none_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The next field of the input, up to a newline.
std::string_view NextField(std::string_view& input) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view field = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    return field;
}

// Whether text names word, without regard to case, as DOS names match.
bool Mentions(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

void Touch(const fs::path& file) {
    FuzzWriteFile(file.string(), reinterpret_cast<const unsigned char*>("ktp"), 3);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    const fs::path root = FuzzScratchDirectory("dos");
    work = (root / "work").string();
    fs::create_directories(root / "work" / "Pics" / "deeper");
    fs::create_directories(root / "work" / "PICS");
    fs::create_directories(root / "work" / "sub.ktp");
    for (const char* name : {"one.ktp", "TWO.KTP", "Three.Ktp", "longername.ktp", ".hidden.ktp", "a b.ktp",
                             "x.ktp.tmp", "caf\xC3\xA9.ktp", "noext"})
        Touch(root / "work" / "Pics" / name);
    Touch(root / "work" / "file.ktp");
    Touch(root / "work" / "FILE.ICO");
    mkfifo((root / "work" / "fifo.ktp").c_str(), 0666);
    fs::create_directory_symlink("Pics", root / "work" / "dirlink");
    fs::create_symlink("loop.ktp", root / "work" / "loop.ktp");
    fs::create_symlink("nowhere", root / "work" / "dangling.ktp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string directory(NextField(input)), mask(NextField(input)), name(NextField(input)),
        created(NextField(input));
    FuzzCheck(chdir(work.c_str()) == 0, "the work directory stays");
    const std::vector<std::string> before = Listing(work);

    FuzzCheck(KnownResult(ChangeDirectory(directory)), "a change of directory gives 0 or a DOS error");
    FuzzCheck(GetCurrentDirectory().starts_with("C:\\"), "the current directory is on drive C:");

    SearchRec search;
    int found = 0;
    for (int result = FindFirst(mask, 0, search); result == 0 && found < 10000; result = FindNext(search)) {
        FuzzCheck(ReportableName(search.name), "the search reports only upper-case 8.3 names");
        ++found;
    }

    // The kernel's own files may block a read; a program's user would not wait there either.
    const bool kernelFiles = Mentions(directory, "proc") || Mentions(directory, "sys") ||
                             Mentions(name, "proc") || Mentions(name, "sys");
    DosFile file;
    const int opened = kernelFiles ? DosFileNotFound : DosOpenRead(name, file);
    FuzzCheck(KnownResult(opened), "an open gives 0 or a DOS error");
    if (opened == 0) {
        std::uint32_t length = 0;
        FuzzCheck(DosFileSize(file, length) == 0, "an open file has a size");
        std::uint8_t value = 0;
        for (int i = 0; i < 8; ++i) FuzzCheck(DosReadChar(file, value) == 0, "an open file reads");
        FuzzCheck(DosClose(file) == 0, "a file read closes");
    }

    // A write stays in the work directory: no drive, no separator.
    FuzzCheck(chdir(work.c_str()) == 0, "the work directory stays");
    if (created.find_first_of("\\/:") == std::string::npos && DosCreate(created, file) == 0) {
        FuzzCheck(DosBlockWrite(file, std::span<const std::uint8_t>(data, size)) == 0,
                  "a new file takes bytes");
        DosAbandon(file);
    }
    FuzzCheck(Listing(work) == before, "nothing written stays behind, nothing read goes away");
    return 0;
}
