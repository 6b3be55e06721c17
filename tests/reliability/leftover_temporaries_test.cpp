// What a killed writer leaves: only the hidden temporaries of writers that no longer run are removed;
// a live writer's temporary and everything else in the directory stay.
#include "names/temporary_name.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The process id of a child that has ended and been reaped: no process runs under it now.
pid_t EndedProcess() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(LeftoverTemporaries, OnlyTheTemporariesOfEndedWritersGo) {
    testing_support::TempDir dir;
    const std::string dead = std::to_string(EndedProcess());
    const std::string live = std::to_string(getppid());
    const std::string gone[] = {".PIC.ico." + dead + "-0.tmp", ".A.KTP." + dead + "-17.tmp"};
    const std::string kept[] = {".PIC.ico." + live + "-0.tmp", // a writer that still runs
                                "PIC.ico." + dead + "-0.tmp",  // not hidden: not a temporary
                                ".PIC.ico." + dead + ".tmp",   // no serial
                                ".PIC.ico." + dead + "-.tmp",  // an empty serial
                                ".PIC.ico.-" + dead + ".tmp",  // no process id
                                ".PIC.ico." + dead + "-0-1.tmp",
                                ".PIC.ico.x" + dead + "-0.tmp",
                                "." + dead + "-0.tmp", // no name
                                ".hidden",
                                "PIC.ico"};
    // A live writer's temporary made before and one after the dead ones, so that whatever order the
    // directory lists them in, one is looked at after a dead one.
    const std::string liveFirst = ".FIRST.ico." + live + "-9.tmp";
    testing_support::WriteText(dir / liveFirst, "kept");
    for (const std::string& name : gone) testing_support::WriteText(dir / name, "partial");
    for (const std::string& name : kept) testing_support::WriteText(dir / name, "kept");
    fs::create_directory(dir / (".DIR." + dead + "-1.tmp"));      // only plain files are removed
    const fs::path link = dir / (".LINK.ico." + dead + "-2.tmp"); // a link is no writer's plain file
    fs::create_symlink("PIC.ico", link);

    RemoveLeftoverTemporaries(dir.path.string());
    for (const std::string& name : gone) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / (".DIR." + dead + "-1.tmp")));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(dir / liveFirst));
}

// Whether a writer runs is what the system answers of it now, never what an earlier check left in errno:
// a sweep that found a dead writer's temporary first leaves ESRCH there, and the live writer's
// temporary looked at next must stay. The directory holds the live one alone, so no listing order
// matters; errno is set as each earlier answer would have left it.
TEST(LeftoverTemporaries, ALiveWritersTemporaryStaysWhateverErrnoHeldBefore) {
    const std::string live = std::to_string(getppid());
    for (const int before : {0, ESRCH, EPERM, ENOENT}) {
        testing_support::TempDir dir;
        const std::string name = ".PIC.ico." + live + "-3.tmp";
        testing_support::WriteText(dir / name, "being written");
        errno = before;
        RemoveLeftoverTemporaries(dir.path.string());
        EXPECT_TRUE(fs::exists(dir / name)) << "errno " << before << " before the sweep";
    }
}

// A writer that runs under another user is running, though the sweep may not signal it (EPERM): its
// temporary stays. As root the sweep runs in a child that has become nobody, the writer being this
// test; otherwise the writer is process 1, which is nobody's to signal but root's.
TEST(LeftoverTemporaries, AWriterOfAnotherUserIsStillRunning) {
    testing_support::TempDir dir;
    const bool root = geteuid() == 0;
    const std::string writer = std::to_string(root ? getpid() : 1);
    const std::string name = ".PIC.ico." + writer + "-4.tmp";
    testing_support::WriteText(dir / name, "being written");
    fs::permissions(dir.path, fs::perms::all);
    const pid_t sweeper = fork();
    if (sweeper == 0) {
        if (root && setuid(65534) != 0) _exit(2);
        RemoveLeftoverTemporaries(dir.path.string());
        _exit(fs::exists(dir / name) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(sweeper, &status, 0), sweeper);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the temporary of a writer that runs under another user was removed";
}

// A temporary's name is ".NAME.PID-SERIAL.tmp", both numbers of digits alone: only such a name gives
// its writer's process id, and anything else (an empty part, a second dash anywhere, a sign, a number
// too large for a process id) names no writer, so that the sweep never takes it for one's.
TEST(LeftoverTemporaries, OnlyANameOfTheTemporariesFormNamesItsWriter) {
    const struct {
        const char* name;
        pid_t writer; // 0: none
    } cases[] = {
        {".X.123-4.tmp", 123},
        {".PIC.ico.7-0.tmp", 7},
        {".two.dots.ktp.4242-17.tmp", 4242},
        {".X.123--4.tmp", 0},
        {".X.123-4-.tmp", 0},
        {".X.123-4-5.tmp", 0},
        {".X.123-4--.tmp", 0},
        {".X.--4.tmp", 0},
        {".X.-4.tmp", 0},
        {".X.123-.tmp", 0},
        {".X.123.tmp", 0},
        {".X.-.tmp", 0},
        {".X..tmp", 0},
        {".X.+12-4.tmp", 0},
        {".X. 12-4.tmp", 0},
        {".X.12a-4.tmp", 0},
        {".X.12-4a.tmp", 0},
        {".X.99999999999999999999-4.tmp", 0},
        {"X.123-4.tmp", 0},
        {".123-4.tmp", 0},
        {".X.123-4.tmp.part", 0},
        {".X.123-4", 0},
        {".tmp", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TemporaryWriterOf(c.name), c.writer) << '"' << c.name << '"';
}

} // namespace
