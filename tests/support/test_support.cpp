/*
 * Gives tests scratch directories, replay runs and ways to read and write the files they leave. A
 * TempDir is made under a seeded name and, when it goes, is copied out if files are to be kept,
 * then removed. RunReplay writes its script with WriteText and hands the command to RunProcess;
 * the shots such a run leaves are read by LoadShot. Failures to read or parse are thrown as
 * runtime_error with the file's name.
 */
#include "test_support.h"
#include "test_system.h"

#include "formats/grid_text.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace testing_support {

namespace {
// Kept runs are compared byte for byte, and the programs show the directory's name: there the name
// follows from the test's name, so that it is the same in both runs.
unsigned TempDirSeed() {
    const char* keep = std::getenv("KTP_KEEP_TEST_FILES");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (keep == nullptr || *keep == '\0' || test == nullptr) return std::random_device{}();
    unsigned hash = 2166136261u;
    // The dot is hashed too, so that suite and test names that join to the same letters still
    // differ: A.BC is not AB.C. Unsigned overflow wraps, which gives the same hash in each run.
    for (const char* c : {test->test_suite_name(), ".", test->name()})
        for (; *c != '\0'; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    return hash;
}
} // namespace

// Each stream is cut to its first 2000 characters, so that a child that floods its output still
// gives a readable message.
std::string OverdueReport(const std::vector<std::string>& argv, std::chrono::seconds deadline,
                          const std::string& out, const std::string& err) {
    std::string command;
    for (const auto& a : argv) command += (command.empty() ? "" : " ") + a;
    return "waited " + std::to_string(deadline.count()) + " s for `" + command +
           "` to end and its output streams to close; killed it and what it started. "
           "Its standard output so far: \"" +
           out.substr(0, 2000) + "\"; its standard error: \"" + err.substr(0, 2000) + "\"";
}

TempDir::TempDir() {
    const unsigned seed = TempDirSeed();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        auto candidate = fs::temp_directory_path() / ("ktp-test-" + std::to_string(seed + attempt));
        // create_directory returns false when the directory is already there, so a taken name
        // moves on to the next number and two TempDirs never share a directory. A second one in
        // the same test starts from the same seed when files are kept, and lands one further on.
        if (fs::create_directory(candidate)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary directory");
}

// With KTP_KEEP_TEST_FILES=DIR, each test's directories are copied to DIR/SUITE.TEST/N before they go,
// so that the files and shots of two builds can be compared byte for byte.
namespace {
void KeepForComparison(const fs::path& dir) {
    const char* keep = std::getenv("KTP_KEEP_TEST_FILES");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (keep == nullptr || *keep == '\0' || test == nullptr) return;
    const fs::path base = fs::path(keep) / (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code ec;
    fs::create_directories(base, ec);
    // The first free number is taken: two directories of one test become 0 and 1, in the order
    // they are destroyed, and a copy kept earlier is not written over.
    int n = 0;
    while (fs::exists(base / std::to_string(n))) ++n;
    // Entry by entry: one copy of the whole tree stops at the first pipe or link it cannot copy and
    // keeps only what it had reached by then, in the directory's order. Links are kept as links; a
    // pipe or a device is no file to compare and is left out.
    const fs::path copy = base / std::to_string(n);
    fs::create_directory(copy, ec);
    // The iterator gives a directory before its contents, so the parent of each copy has been
    // dealt with by the time it is needed.
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path to = copy / it->path().lexically_relative(dir);
        // An error code of its own for each entry: a failed copy put into ec would end the loop.
        std::error_code each;
        // Links are asked about first, because is_directory and is_regular_file follow a link and
        // would answer for its target.
        if (it->is_symlink(each))
            fs::copy_symlink(it->path(), to, each);
        else if (it->is_directory(each))
            fs::create_directory(to, each);
        else if (it->is_regular_file(each))
            fs::copy_file(it->path(), to, each);
    }
}
} // namespace

TempDir::~TempDir() {
    KeepForComparison(path);
    // Removal reports through ec, since an exception leaving a destructor would end the test
    // program.
    std::error_code ec;
    fs::remove_all(path, ec);
}

void FillUp(const fs::path& file) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (out == nullptr) return;
    const std::array<char, 512> block{};
    // fwrite may only fill the stream's buffer; the flush after each block sends it on, so a full
    // disk shows up here and ends the loop. Nothing else ends it, so the file belongs on a small
    // disk.
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0) {
    }
    std::fclose(out);
}

ProcessResult RunReplay(const std::string& program, const std::string& script, const fs::path& cwd,
                        const std::vector<std::string>& options) {
#ifdef REPLAY_PATH
    // The script's name depends on the program alone, so a second run of the same program in cwd
    // replaces the first script.
    auto scriptFile = cwd / ("." + program + ".replay");
    WriteText(scriptFile, script);
    std::vector<std::string> argv{REPLAY_PATH, program, scriptFile.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    return RunProcess(argv, cwd);
#else
    (void)program, (void)script, (void)cwd, (void)options;
    throw std::runtime_error("replay tool not built");
#endif
}

Shot LoadShot(const fs::path& png) {
    FILE* f = std::fopen(png.string().c_str(), "rb");
    if (!f) throw std::runtime_error("no shot " + png.string());
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    // Declared before setjmp so that a libpng error never jumps over their construction.
    Shot shot;
    std::vector<png_bytep> rows;
    // setjmp returns 0 the first time; an error inside libpng jumps back here with another value,
    // and the reader and the file are released before the throw.
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        std::fclose(f);
        throw std::runtime_error("bad PNG " + png.string());
    }
    png_init_io(p, f);
    png_read_info(p, info);
    shot.width = static_cast<int>(png_get_image_width(p, info));
    shot.height = static_cast<int>(png_get_image_height(p, info));
    if (png_get_color_type(p, info) != PNG_COLOR_TYPE_PALETTE)
        throw std::runtime_error("shot is not indexed: " + png.string());
    // Shots may hold several pixels in a byte. Unpacked, each index takes a byte, as the rows
    // below expect: 640 pixels of 4 bits are 320 bytes in the file and 640 in index. It has to be
    // asked for before png_read_update_info.
    if (png_get_bit_depth(p, info) < 8) png_set_packing(p);
    png_colorp palette = nullptr;
    int entries = 0;
    // The palette belongs to info, so its entries are copied out before the reader is destroyed.
    png_get_PLTE(p, info, &palette, &entries);
    for (int i = 0; i < entries; ++i) {
        shot.rgb.push_back(palette[i].red);
        shot.rgb.push_back(palette[i].green);
        shot.rgb.push_back(palette[i].blue);
    }
    png_read_update_info(p, info);
    // index gets its full size before the row pointers are taken, as a later resize could move it
    // from under them. libpng then writes straight into it.
    shot.index.resize(static_cast<std::size_t>(shot.width) * shot.height);
    rows.resize(static_cast<std::size_t>(shot.height));
    for (int y = 0; y < shot.height; ++y)
        rows[y] = shot.index.data() + static_cast<std::size_t>(y) * shot.width;
    png_read_image(p, rows.data());
    png_destroy_read_struct(&p, &info, nullptr);
    std::fclose(f);
    return shot;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PixelGrid ReadGridText(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    // The view only points into bytes, which therefore has to outlive the parse.
    const ParsedGrid parsed =
        ParseGridText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parsed.error.empty())
        throw std::runtime_error(file.string() + ":" + std::to_string(parsed.errorLine) + ": " +
                                 parsed.error);
    return parsed.grid;
}

void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Names only, subdirectories included but not entered. Directory order is unspecified, so without
// the sort a comparison with an expected list could fail by chance.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace testing_support
