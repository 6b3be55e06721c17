// What a killed writer leaves: only the hidden temporaries of writers that no longer run are removed;
// a live writer's temporary and everything else in the directory stay.
#include "names/temporary_name.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
    const std::string own = std::to_string(getpid());
    const std::string gone[] = {".PIC.ico." + dead + "-0.tmp", ".A.KTP." + dead + "-17.tmp"};
    const std::string kept[] = {".PIC.ico." + live + "-0.tmp", // a writer that still runs
                                ".PIC.ico." + own + "-3.tmp",  // this process's own
                                "PIC.ico." + dead + "-0.tmp",  // not hidden: not a temporary
                                ".PIC.ico." + dead + ".tmp",   // no serial
                                ".PIC.ico." + dead + "-0-1.tmp",
                                ".PIC.ico.x" + dead + "-0.tmp",
                                "." + dead + "-0.tmp", // no name
                                ".hidden",
                                "PIC.ico"};
    for (const std::string& name : gone) testing_support::WriteText(dir / name, "partial");
    for (const std::string& name : kept) testing_support::WriteText(dir / name, "kept");
    fs::create_directory(dir / (".DIR." + dead + "-1.tmp")); // only plain files are removed

    RemoveLeftoverTemporaries(dir.path.string());
    for (const std::string& name : gone) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / (".DIR." + dead + "-1.tmp")));
}

} // namespace
