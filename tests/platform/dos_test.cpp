// DOS on a POSIX file system, on a temporary directory that holds the awkward cases: a directory, a
// FIFO, a hidden file, a long name, symbolic links and two names that differ only in case.
#include "hosts/replay/host_replay.h"
#include "platform/dos.h"
#include "platform/runtime.h"
#include "test_support.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Listing;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteText;

// Exercises the DOS file calls against a real directory: searching, changing directory, reading,
// creating, and ending the program with a runtime error. The fixture fills a temporary directory
// and makes it current, so relative DOS paths resolve inside it, and on the way out it shuts the
// DOS layer down and restores the earlier directory. Small helpers turn host paths, search results
// and file contents into values that compare directly. Tests that end the process or lower its
// resource limits do so in a child process, which keeps those effects away from the other tests.
std::string Upper(std::string text) {
    // Plain ASCII arithmetic, independent of the locale; bytes outside a to z stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The DOS form of a host path: "/tmp/x" -> "C:\TMP\X".
std::string DosForm(const fs::path& path) {
    // The root has no relative parts and would come out as "C:" without a backslash, so tests of
    // the root spell out "C:\" themselves.
    std::string dos = "C:";
    for (const fs::path& part : path.relative_path()) dos += "\\" + Upper(part.string());
    return dos;
}

// Runs a search to its end and keeps the order of the results. The final code is dropped, so a
// missing directory and a mask without matches both give an empty list.
std::vector<std::string> Search(const std::string& mask) {
    std::vector<std::string> names;
    SearchRec rec;
    for (int result = FindFirst(mask, 0, rec); result == 0; result = FindNext(rec)) names.push_back(rec.name);
    return names;
}

std::string Text(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    return std::string(bytes.begin(), bytes.end());
}

// A view without a copy: the text must outlive the span, as the string literals passed here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class Dos : public ::testing::Test {
  protected:
    void SetUp() override {
        // A file call that waits (a pipe opened for reading waits for a writer) ends the test here.
        testing_support::EndAfter(30, "a DOS file call in the DOS layer's test");
        ReplaySetUp({});
        saved = fs::current_path();
        fs::create_directory(dir / "sub.ktp");
        ASSERT_TRUE(testing_support::MakeFifo(dir / "pipe.ktp") || !testing_support::SpecialFilesExist());
        WriteText(dir / ".hidden.ktp", "h");
        WriteText(dir / "longname1.ktp", "l");
        WriteText(dir / "Same.ktp", "first");
        WriteText(dir / "SAME.KTP", "second");
        WriteText(dir / "a.ktp", "AB");
        WriteText(dir / "plus+.ktp", "p");
        WriteText(dir / "b.ico", "icon");
        WriteText(dir / "noext", "n");
        WriteText(dir / "sub.ktp" / "inner.ico", "i");
        if (testing_support::SpecialFilesExist()) {
            fs::create_symlink("a.ktp", dir / "link.ktp");
            fs::create_directory_symlink("sub.ktp", dir / "dirlink.ktp");
            fs::create_symlink("nowhere", dir / "dangle.ktp");
        }
        fs::current_path(dir.path);
    }
    void TearDown() override {
        DosShutdown();
        fs::current_path(saved);
        testing_support::EndAfter(0, "");
    }
    // The names the search may report, in the order the file system returns them.
    std::vector<std::string> ExpectedKtp() const {
        std::vector<std::string> names;
        std::set<std::string> seen;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            const std::string upper = Upper(name);
            if (upper != "A.KTP" && upper != "LINK.KTP" && upper != "SAME.KTP") continue;
            if (seen.insert(upper).second) names.push_back(upper);
        }
        return names;
    }

    TempDir dir;
    fs::path saved;
};

TEST_F(Dos, SearchReportsOnlyOrdinaryDosNamesInUpperCaseInDirectoryOrder) {
    const std::vector<std::string> expected = ExpectedKtp();
    // A.KTP, LINK.KTP and SAME.KTP. Without this check an incomplete fixture could make both sides
    // agree on too little.
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(Search("*.KTP"), expected);
    EXPECT_EQ(Search("*.ktp"), expected);
    // DosForm puts the whole path in upper case, so each directory on the way must be found
    // without regard to case.
    EXPECT_EQ(Search(DosForm(dir.path) + "\\*.ktp"), expected);
    EXPECT_EQ(Search(fs::path(dir.path).string() + "/*.Ktp"), expected);
}

TEST_F(Dos, SearchMasks) {
    struct Case {
        std::string mask;
        std::set<std::string> found;
    };
    // A mask without a dot finds names without an extension, so "*" gives NOEXT alone while "*.*"
    // gives all five names. The directory sub.ktp matches "*.*" too but is not reported.
    const std::vector<Case> cases = {
        {"*.ICO", {"B.ICO"}},
        {"?.KTP", {"A.KTP"}},
        {"A?.KTP", {"A.KTP"}},
        {"S*.K?P", {"SAME.KTP"}},
        {"*", {"NOEXT"}},
        {"*.*", {"A.KTP", "LINK.KTP", "SAME.KTP", "B.ICO", "NOEXT"}},
        {"A.KTP", {"A.KTP"}},
        {"A.KTPX", {"A.KTP"}}, // DOS cuts a mask's extension to three characters
        {"SUB.KTP\\*.ICO", {"INNER.ICO"}},
        {"sub.ktp/*.ico", {"INNER.ICO"}},
        {"DIRLINK.KTP\\*.ICO", {"INNER.ICO"}},
        {".\\SUB.KTP\\..\\*.ICO", {"B.ICO"}},
        {"MISSING\\*.KTP", {}},
        {"A.KTP\\*.ICO", {}},
        {"D:\\*.KTP", {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = Search(c.mask);
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), c.found) << c.mask;
        // The set hides duplicates, so the count is compared as well: SAME.KTP reported twice
        // would pass the line above and fail here.
        EXPECT_EQ(found.size(), c.found.size()) << c.mask;
    }
}

TEST_F(Dos, SearchThatFindsNothingSaysSo) {
    SearchRec rec;
    EXPECT_NE(FindFirst("*.XYZ", 0, rec), 0);
    EXPECT_TRUE(rec.name.empty());
    EXPECT_NE(FindFirst("MISSING\\*.KTP", 0, rec), 0);
    ASSERT_EQ(FindFirst("*.ICO", 0, rec), 0);
    EXPECT_EQ(FindNext(rec), DosNoMoreFiles);
    // Asking again after the end must repeat the same code rather than restart the search.
    EXPECT_EQ(FindNext(rec), DosNoMoreFiles);
}

TEST_F(Dos, CurrentDirectoryInDosForm) {
    EXPECT_EQ(GetCurrentDirectory(), DosForm(fs::current_path()));
    fs::current_path("/");
    // The root is the one directory reported with a trailing backslash.
    EXPECT_EQ(GetCurrentDirectory(), "C:\\");
}

TEST_F(Dos, ChangeDirectory) {
    const fs::path here = fs::current_path();
    struct Case {
        std::string path;
        int result;
        fs::path after; // where the process then is
    };
    // A refused path must leave the process where it was, which is why the failing cases also
    // expect here.
    const std::vector<Case> cases = {
        {"SUB.KTP", 0, here / "sub.ktp"},
        {"sub.ktp\\", 0, here / "sub.ktp"},
        {"Sub.Ktp/..", 0, here},
        {".", 0, here},
        {"C:", 0, here},
        {"c:", 0, here},
        {"C:\\", 0, "/"},
        {"C:SUB.KTP", 0, here / "sub.ktp"}, // drive-relative, as in DOS
        {"\\", 0, "/"},
        {"C:\\..\\..", 0, "/"}, // nothing is above the root: it stays there
        {"C:" + here.string() + "/SUB.KTP", 0, here / "sub.ktp"},
        {DosForm(here / "sub.ktp"), 0, here / "sub.ktp"},
        {Upper(here.string()), 0, here},
        {"DIRLINK.KTP", 0, here / "sub.ktp"}, // the process sees where the link leads
        {"D:", DosInvalidDrive, here},
        {"A:\\", DosInvalidDrive, here},
        {"MISSING", DosPathNotFound, here},
        {"A.KTP", DosPathNotFound, here},
        {"PIPE.KTP", DosPathNotFound, here},
        {"SUB.KTP\\MISSING", DosPathNotFound, here},
        {"", DosPathNotFound, here},
    };
    for (const Case& c : cases) {
        // An earlier case may have moved the process, and the relative paths below are meant from
        // this directory.
        fs::current_path(here);
        EXPECT_EQ(ChangeDirectory(c.path), c.result) << c.path;
        EXPECT_EQ(fs::current_path(), fs::path(c.after)) << c.path;
    }
}

// The reported name is all upper case, so returning by it works only if the real spelling of each
// directory is looked up again.
TEST_F(Dos, ChangeBackToAReportedDirectory) {
    const std::string start = GetCurrentDirectory();
    ASSERT_EQ(ChangeDirectory("C:\\"), 0);
    ASSERT_EQ(ChangeDirectory(start), 0);
    // The temporary path may itself lead through a symbolic link, which the process's current
    // directory shows resolved.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path));
}

TEST_F(Dos, OpenMatchesWithoutRegardToCaseAndRefusesWhatIsNoFile) {
    struct Case {
        std::string path;
        int result;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"A.KTP", 0, "AB"},
        {"a.ktp", 0, "AB"},
        {"LINK.KTP", 0, "AB"},
        {"SUB.KTP\\INNER.ICO", 0, "i"},
        {DosForm(dir.path) + "\\B.ICO", 0, "icon"},
        {"Same.ktp", 0, "first"}, // the exact spelling wins
        {"SAME.KTP", 0, "second"},
        {"PIPE.KTP", DosFileNotFound, ""},
        {"SUB.KTP", DosFileNotFound, ""},
        {"DANGLE.KTP", DosFileNotFound, ""},
        {"MISSING.KTP", DosFileNotFound, ""},
        {"C:\\DEV\\NULL", DosFileNotFound, ""},
        {"MISSING\\A.KTP", DosPathNotFound, ""},
        {"A.KTP\\A.KTP", DosPathNotFound, ""},
        {"D:\\A.KTP", DosPathNotFound, ""},
        {"SUB.KTP\\", DosPathNotFound, ""},
    };
    for (const Case& c : cases) {
        DosFile file;
        EXPECT_EQ(DosOpenRead(c.path, file), c.result) << c.path;
        // A refused open must leave the file closed, and there is then nothing to read or close.
        if (c.result != 0) {
            EXPECT_FALSE(DosFileOpen(file)) << c.path;
            continue;
        }
        std::uint32_t size = 0;
        EXPECT_EQ(DosFileSize(file, size), 0);
        EXPECT_EQ(size, c.content.size()) << c.path;
        // Larger than any content above, so each read comes up short: it still returns 0, and got
        // tells how many bytes are valid.
        std::vector<std::uint8_t> bytes(100);
        std::size_t got = 0;
        EXPECT_EQ(DosBlockRead(file, bytes, got), 0);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got)), c.content)
            << c.path;
        EXPECT_EQ(DosClose(file), 0);
    }
}

TEST_F(Dos, UnreadableFileIsAccessDenied) {
    if (!testing_support::PermissionsStopReads()) GTEST_SKIP() << "permissions do not stop reads here";
    fs::permissions(dir / "a.ktp", fs::perms::none);
    DosFile file;
    EXPECT_EQ(DosOpenRead("A.KTP", file), DosAccessDenied);
    EXPECT_FALSE(DosLastFailure().reason.empty());
}

TEST_F(Dos, CharacterReadGivesTwentySixAtAndPastTheEnd) {
    DosFile file;
    ASSERT_EQ(DosOpenRead("A.KTP", file), 0);
    std::vector<int> read;
    for (int i = 0; i < 6; ++i) {
        std::uint8_t value = 0;
        ASSERT_EQ(DosReadChar(file, value), 0);
        read.push_back(value);
    }
    // Two real bytes, then 26 for each of the four reads past the end. Those reads return 0 as
    // well, so a caller must recognise the end by the value and not by an error.
    EXPECT_EQ(read, (std::vector<int>{'A', 'B', 26, 26, 26, 26}));
    EXPECT_EQ(DosClose(file), 0);

    WriteText(dir / "empty.ktp", "");
    ASSERT_EQ(DosOpenRead("EMPTY.KTP", file), 0);
    std::uint8_t value = 0;
    // With no bytes at all, the very first read already gives the end mark.
    EXPECT_EQ(DosReadChar(file, value), 0);
    EXPECT_EQ(value, 26);
    EXPECT_EQ(DosClose(file), 0);
}

TEST_F(Dos, CharacterReadsAndBlockReadsShareThePosition) {
    std::string content(1500, 'x');
    // Neighbouring bytes differ, so a block that starts one byte early or late cannot compare
    // equal.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    WriteText(dir / "long.ico", content);
    DosFile file;
    ASSERT_EQ(DosOpenRead("LONG.ICO", file), 0);
    std::uint8_t value = 0;
    ASSERT_EQ(DosReadChar(file, value), 0);
    EXPECT_EQ(value, 'a');
    std::vector<std::uint8_t> block(2000);
    std::size_t got = 0;
    ASSERT_EQ(DosBlockRead(file, block, got), 0);
    // The character read took one byte of 1500, leaving 1499. Bytes buffered for character reads
    // must reach the block read too, or the block would start too late.
    EXPECT_EQ(got, content.size() - 1);
    EXPECT_EQ(std::string(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got)),
              content.substr(1));
    EXPECT_EQ(DosClose(file), 0);
    // A second close is reported as an error and does no harm to the first one's result.
    EXPECT_EQ(DosClose(file), DosFileNotOpen);
}

TEST_F(Dos, CreateReplacesAnExistingFileOnlyAtCloseUnderItsOwnName) {
    const std::vector<std::string> before = Listing(dir.path);
    DosFile file;
    // The upper-case name refers to the existing a.ktp, whose own spelling must survive the
    // replacement.
    ASSERT_EQ(DosCreate("A.KTP", file), 0);
    ASSERT_EQ(DosBlockWrite(file, Bytes("new content")), 0);
    EXPECT_EQ(Text(dir / "a.ktp"), "AB"); // still the earlier file
    ASSERT_EQ(DosClose(file), 0);
    EXPECT_EQ(Text(dir / "a.ktp"), "new content");
    EXPECT_EQ(Listing(dir.path), before); // no "A.KTP" beside it, no temporary left
}

// Windows keeps CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 for its devices, with any extension:
// there a create under one is refused and never reaches the device; elsewhere it is a file as any other.
TEST_F(Dos, DeviceNamesAreRefusedWhereTheSystemKeepsThem) {
    for (const char* name : {"CON", "NUL.ICO", "prn.ktp", "COM1.ICO", "LPT9", "AUX.KTP"}) {
        DosFile file;
        const int result = DosCreate(name, file);
        if (testing_support::DeviceNamesReserved()) {
            EXPECT_EQ(result, DosAccessDenied) << name;
            EXPECT_FALSE(DosFileOpen(file)) << name;
        } else {
            EXPECT_EQ(result, 0) << name;
            EXPECT_EQ(DosBlockWrite(file, Bytes("x")), 0) << name;
            EXPECT_EQ(DosClose(file), 0) << name;
            EXPECT_EQ(Text(dir / name), "x") << name;
        }
    }
}

TEST_F(Dos, CreateUsesTheNameAsGivenForANewFile) {
    DosFile file;
    ASSERT_EQ(DosCreate("Fresh.ico", file), 0);
    ASSERT_EQ(DosBlockWrite(file, Bytes("1")), 0);
    // Consecutive writes append, so the file ends up as "123".
    ASSERT_EQ(DosBlockWrite(file, Bytes("23")), 0);
    ASSERT_EQ(DosClose(file), 0);
    EXPECT_EQ(Text(dir / "Fresh.ico"), "123");
    ASSERT_EQ(DosCreate("SUB.KTP\\OUT.KTP", file), 0);
    // Closing without a write still produces the file, with length zero.
    ASSERT_EQ(DosClose(file), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "sub.ktp" / "OUT.KTP"));
    EXPECT_EQ(fs::file_size(dir / "sub.ktp" / "OUT.KTP"), 0u);
}

TEST_F(Dos, CreateRefusesWhatCannotBecomeAFile) {
    struct Case {
        std::string path;
        int result;
    };
    // An existing entry that is no ordinary file gives access denied. An unusable directory, a
    // wildcard or a name outside DOS's rules gives path not found.
    const std::vector<Case> cases = {
        {"SUB.KTP", DosAccessDenied},
        {"PIPE.KTP", DosAccessDenied},
        {"MISSING\\X.ICO", DosPathNotFound},
        {"D:\\X.ICO", DosPathNotFound},
        {"SUB.KTP\\", DosPathNotFound},
        {"*.ICO", DosPathNotFound},
        {"A?.KTP", DosPathNotFound},
        {".", DosAccessDenied},
        // Names the directory search could never report again.
        {"A.B.ICO", DosPathNotFound},
        {"A B.ICO", DosPathNotFound},
        {"AB..ICO", DosPathNotFound},
        {".ktp", DosPathNotFound},
        {"NINECHARS.KTP", DosPathNotFound},
    };
    const std::vector<std::string> before = Listing(dir.path);
    for (const Case& c : cases) {
        DosFile file;
        EXPECT_EQ(DosCreate(c.path, file), c.result) << c.path;
        EXPECT_FALSE(DosFileOpen(file)) << c.path;
    }
    // A refusal must come without side effects: no new file and no temporary left behind.
    EXPECT_EQ(Listing(dir.path), before);
    // The listing would look the same if a regular file had taken the FIFO's place, so the type is
    // checked separately.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.ktp"));
}

TEST_F(Dos, AbandonedWritesLeaveTheEarlierFileAndNoTemporary) {
    const std::vector<std::string> before = Listing(dir.path);
    // Two ways to lose a write: one file is abandoned by itself, the other is still open when the
    // whole layer shuts down.
    DosFile dropped, shutDown;
    ASSERT_EQ(DosCreate("A.KTP", dropped), 0);
    ASSERT_EQ(DosBlockWrite(dropped, Bytes("lost")), 0);
    DosAbandon(dropped);
    ASSERT_EQ(DosCreate("b.ico", shutDown), 0);
    ASSERT_EQ(DosBlockWrite(shutDown, Bytes("lost too")), 0);
    EXPECT_NE(Listing(dir.path), before); // the temporary is there while writing
    DosShutdown();
    EXPECT_EQ(DosClose(shutDown), DiskWriteError); // an abandoned file cannot be completed any more
    EXPECT_EQ(Text(dir / "a.ktp"), "AB");
    EXPECT_EQ(Text(dir / "b.ico"), "icon");
    EXPECT_EQ(Listing(dir.path), before);
}

TEST_F(Dos, WrongDirectionAndClosedFilesAreRefused) {
    DosFile reading, writing, closed;
    ASSERT_EQ(DosOpenRead("A.KTP", reading), 0);
    // The exact code is left open here; what counts is that the write is refused and the file can
    // still be closed normally below.
    EXPECT_NE(DosBlockWrite(reading, Bytes("x")), 0);
    ASSERT_EQ(DosCreate("C.KTP", writing), 0);
    std::uint8_t value = 0;
    EXPECT_NE(DosReadChar(writing, value), 0);
    EXPECT_EQ(DosClose(reading), 0);
    EXPECT_EQ(DosClose(writing), 0);
    // This file was never opened, and it gives the same code as a second close does.
    EXPECT_EQ(DosBlockWrite(closed, Bytes("x")), DosFileNotOpen);
    EXPECT_EQ(DosReadChar(closed, value), DosFileNotOpen);
    EXPECT_EQ(Text(dir / "a.ktp"), "AB");
}

// Each run-time error number the DOS layer gives, reached by what gives it, the number itself checked:
// not only that something failed.
TEST_F(Dos, EachRunTimeErrorNumberIsReachedByWhatItMeans) {
    std::uint8_t value = 0;
    std::vector<std::uint8_t> bytes(16);
    std::size_t got = 0;
    const struct {
        const char* what;
        std::function<int()> act;
        int number;
    } cases[] = {
        {"a missing file",
         [] {
             DosFile f;
             return DosOpenRead("MISSING.KTP", f);
         },
         DosFileNotFound},
        {"a missing directory",
         [] {
             DosFile f;
             return DosOpenRead("MISSING\\A.KTP", f);
         },
         DosPathNotFound},
        // The link's directory is listed and is not there: the host says "no such file", of a path.
        {"a directory link to nowhere",
         [] {
             DosFile f;
             return DosOpenRead("DANGLE.KTP\\A.KTP", f);
         },
         DosPathNotFound},
        {"a file as a directory", [] { return ChangeDirectory("A.KTP"); }, DosPathNotFound},
        {"a missing directory to change to", [] { return ChangeDirectory("MISSING"); }, DosPathNotFound},
        // The current directory removed under the program: the host says "no such file", of a path.
        {"a current directory that is gone",
         [this] {
             fs::create_directory(dir / "gone");
             fs::current_path(dir / "gone");
             fs::remove(dir / "gone");
             SearchRec rec;
             const int error = FindFirst("*.KTP", 0, rec);
             fs::current_path(dir.path);
             return error;
         },
         DosPathNotFound},
        {"a directory as a new file",
         [] {
             DosFile f;
             return DosCreate("SUB.KTP", f);
         },
         DosAccessDenied},
        {"a write to a file open for reading",
         [] {
             DosFile f;
             DosOpenRead("A.KTP", f);
             const int error = DosBlockWrite(f, Bytes("x"));
             DosClose(f);
             return error;
         },
         DosAccessDenied},
        {"a read of a file open for writing",
         [&value] {
             DosFile f;
             DosCreate("C.KTP", f);
             const int error = DosReadChar(f, value);
             DosClose(f);
             return error;
         },
         DosAccessDenied},
        // A directory put where the new file is to take its name: the host refuses the rename.
        {"a directory where the file is to go",
         [this] {
             DosFile f;
             DosCreate("NEW.KTP", f);
             DosBlockWrite(f, Bytes("x"));
             fs::create_directory(dir / "NEW.KTP");
             return DosClose(f);
         },
         DosAccessDenied},
        // The host's read fails (this file of the system's gives an input/output error at offset 0).
        {"a read the host refuses",
         [&bytes, &got] {
             DosFile f;
             if (DosOpenRead("C:\\PROC\\SELF\\MEM", f) != 0) return -1;
             const int error = DosBlockRead(f, bytes, got);
             DosClose(f);
             return error;
         },
         DiskReadError},
        {"the size of an abandoned file",
         [] {
             DosFile f;
             std::uint32_t size = 0;
             DosCreate("D.KTP", f);
             DosShutdown();
             const int error = DosFileSize(f, size);
             DosClose(f);
             return error;
         },
         DosFileNotOpen},
        {"a write to an abandoned file",
         [] {
             DosFile f;
             DosCreate("D.KTP", f);
             DosShutdown();
             const int error = DosBlockWrite(f, Bytes("x"));
             DosClose(f);
             return error;
         },
         DiskWriteError},
        {"a closed file",
         [] {
             DosFile f;
             return DosClose(f);
         },
         DosFileNotOpen},
    };
    for (const auto& c : cases) EXPECT_EQ(c.act(), c.number) << c.what;
    EXPECT_EQ(Text(dir / "a.ktp"), "AB");
}

// A file written over an earlier one keeps that file's permissions.
TEST_F(Dos, AReplacedFileKeepsItsPermissions) {
    if (!testing_support::NewFileMode()) GTEST_SKIP() << "no such permissions here";
    fs::permissions(dir / "a.ktp", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    DosFile f;
    ASSERT_EQ(DosCreate("A.KTP", f), 0);
    ASSERT_EQ(DosBlockWrite(f, Bytes("new")), 0);
    ASSERT_EQ(DosClose(f), 0);
    EXPECT_EQ(Text(dir / "a.ktp"), "new");
    EXPECT_EQ(testing_support::ModeOf(dir / "a.ktp"), 0640u);
}

// A file size limit makes the write fail as a full disk would.
[[noreturn]] void WriteBeyondAFileSizeLimit() {
    DosFile file;
    if (DosCreate("A.KTP", file) != 0) std::_Exit(1);
    if (!testing_support::LimitFileSize(4)) std::_Exit(1);
    const int error = DosBlockWrite(file, Bytes("far more than four bytes"));
    testing_support::LiftFileSizeLimit(); // the report itself must get out
    RunError(error, "cannot write the file", "A.KTP");
}

[[noreturn]] void OpenUntilRefused() {
    if (!testing_support::LimitOpenFiles(8)) std::_Exit(1);
    std::vector<DosFile> files(16);
    int error = 0;
    for (DosFile& file : files)
        if ((error = DosOpenRead("A.KTP", file)) != 0) break;
    std::_Exit(error);
}

TEST_F(Dos, FailedWriteEndsWithTheReportAndLeavesTheEarlierFile) {
    if (!testing_support::ResourceLimitsExist()) GTEST_SKIP() << "no file size limit here";
    const std::vector<std::string> before = Listing(dir.path);
    EXPECT_EXIT(WriteBeyondAFileSizeLimit(), ::testing::ExitedWithCode(DiskWriteError),
                "Runtime error 101\ncannot write the file: .*: A.KTP\n");
    EXPECT_EQ(Text(dir / "a.ktp"), "AB");
    EXPECT_EQ(Listing(dir.path), before);
}

TEST_F(Dos, RunErrorReportsTheNumberAndExitsWithIt) {
    DosFile closed;
    ASSERT_EQ(DosClose(closed), DosFileNotOpen); // an earlier failure of another kind is not named
    // The dots in the pattern stand for the backslashes. Nothing comes between the message and the
    // path, so a reason left over from the failed close would break the match.
    EXPECT_EXIT(RunError(DosFileNotFound, "cannot open", "C:\\PICS\\X.KTP"),
                ::testing::ExitedWithCode(DosFileNotFound), "Runtime error 2\ncannot open: C:.PICS.X.KTP\n");
    // Without a message the report is the number line alone.
    EXPECT_EXIT(RunError(HeapOverflow), ::testing::ExitedWithCode(HeapOverflow), "Runtime error 203\n");
}

TEST_F(Dos, TooManyOpenFiles) {
    if (!testing_support::ResourceLimitsExist()) GTEST_SKIP() << "no limit of open files here";
    EXPECT_EXIT(OpenUntilRefused(), ::testing::ExitedWithCode(DosTooManyOpenFiles), "");
}

} // namespace

namespace {

// The temporary a write of name goes through while it is open, as the directory shows it.
std::string OpenTemporaryOf(const fs::path& dir, const std::string& name) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string entry = e.path().filename().string();
        if (entry.starts_with("." + name + ".") && entry.ends_with(".tmp")) return entry;
    }
    return {};
}

// A write's temporary is a new file, never one that is there: names that a file, a link to a file or a
// link to nowhere already hold are passed over, and nothing is written into or through them.
TEST_F(Dos, CreateNeverWritesIntoOrThroughANameThatIsThere) {
    if (!testing_support::SpecialFilesExist()) GTEST_SKIP() << "no symbolic links here";
    // The serial of the next temporary: one more than that of a write begun and abandoned now.
    DosFile probe;
    ASSERT_EQ(DosCreate("PROBE.KTP", probe), 0);
    const std::string probeTemporary = OpenTemporaryOf(dir.path, "PROBE.KTP");
    DosAbandon(probe);
    const auto dash = probeTemporary.rfind('-');
    ASSERT_NE(dash, std::string::npos) << probeTemporary;
    const std::string writer = probeTemporary.substr(0, dash + 1).substr(std::string(".PROBE.KTP.").size());
    const unsigned serial = static_cast<unsigned>(std::stoul(probeTemporary.substr(dash + 1)));
    const auto temporary = [&](unsigned k) {
        return ".OUT.KTP." + writer + std::to_string(serial + k) + ".tmp";
    };

    WriteText(dir / "victim.txt", "victim");
    WriteText(dir / temporary(1), "planted");
    fs::create_symlink("gone.txt", dir / temporary(2));
    fs::create_symlink("victim.txt", dir / temporary(3));
    DosFile file;
    ASSERT_EQ(DosCreate("OUT.KTP", file), 0);
    ASSERT_EQ(DosBlockWrite(file, Bytes("fresh")), 0);
    ASSERT_EQ(DosClose(file), 0);
    EXPECT_EQ(Text(dir / "OUT.KTP"), "fresh");
    EXPECT_EQ(Text(dir / temporary(1)), "planted");
    EXPECT_TRUE(fs::is_symlink(dir / temporary(2)));
    EXPECT_FALSE(fs::exists(dir / "gone.txt")) << "written through a link to nowhere";
    EXPECT_TRUE(fs::is_symlink(dir / temporary(3)));
    EXPECT_EQ(Text(dir / "victim.txt"), "victim");
}

// Whether a file written here keeps its set-user-id bit: a process that may not set it (no root) has
// it cleared by the system on every write.
bool WritesKeepSetIdBits(const fs::path& file) {
    WriteText(file, "x");
    fs::permissions(file, fs::perms(04755));
    { std::ofstream(file, std::ios::app) << "y"; }
    const bool kept = (fs::status(file).permissions() & fs::perms::set_uid) != fs::perms::none;
    fs::remove(file);
    return kept;
}

// A file written over an earlier one keeps all of its mode bits, the set-id and sticky ones too, and
// one that had none still has none.
TEST_F(Dos, AReplacedFileKeepsEveryModeBit) {
    if (!testing_support::NewFileMode()) GTEST_SKIP() << "no such permissions here";
    const bool setIdKept = WritesKeepSetIdBits(dir / "probe.bin");
    for (const unsigned mode : {04755u, 02750u, 06711u, 01644u, 0600u, 0444u, 0707u, 0u}) {
        if ((mode & 06000) != 0 && !setIdKept) {
            std::printf("mode %o left out: the system clears set-id bits on this process's writes\n", mode);
            continue;
        }
        fs::permissions(dir / "a.ktp", fs::perms(mode));
        DosFile f;
        ASSERT_EQ(DosCreate("A.KTP", f), 0) << std::oct << mode;
        ASSERT_EQ(DosBlockWrite(f, Bytes("new")), 0);
        ASSERT_EQ(DosClose(f), 0);
        // One without read permission is read here only by root.
        if ((mode & 0400) != 0) {
            EXPECT_EQ(Text(dir / "a.ktp"), "new");
        }
        EXPECT_EQ(static_cast<unsigned>(fs::status(dir / "a.ktp").permissions()), mode) << std::oct << mode;
    }
}

} // namespace
