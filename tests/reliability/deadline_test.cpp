// No test waits on a child for ever: a child past its deadline is killed and the wait fails saying
// what it waited for; what a child leaves running when it ends (a writer into a pipe nobody opens, one
// that holds the output streams) is ended with it.
#include "kill_moments.h"
#include "test_support.h"
#include "test_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testing_support::RunProcess;

// Whether the process runs: neither gone nor a zombie waiting for its new parent to reap it.
bool Runs(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

TEST(Deadline, AChildPastItsDeadlineIsKilledAndTheWaitSaysWhatItWaitedFor) {
    try {
        RunProcess({"/bin/sh", "-c", "echo waiting; sleep 30"}, {}, 1s);
        FAIL() << "the wait went on past its deadline";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("waited 1 s for `/bin/sh -c echo waiting; sleep 30`"), std::string::npos) << what;
        EXPECT_NE(what.find("\"waiting\n\""), std::string::npos) << what;
    }
}

TEST(Deadline, WhatAChildLeavesRunningEndsWithIt) {
    testing_support::TempDir dir;
    // A writer into a pipe nobody opens, and one that holds the child's standard output open.
    const auto r = RunProcess({"/bin/bash", "-c",
                               "mkfifo fifo; (echo $BASHPID > writer; exec sleep 30 > fifo) & "
                               "(echo $BASHPID > holder; exec sleep 30) & "
                               "while [ ! -s writer ] || [ ! -s holder ]; do sleep 0.01; done; echo done"},
                              dir.path, 20s);
    EXPECT_EQ(r.out, "done\n");
    EXPECT_EQ(r.exitCode, 0);
    for (const char* name : {"writer", "holder"}) {
        std::string pid;
        std::ifstream(dir / name) >> pid;
        ASSERT_FALSE(pid.empty()) << name;
        for (int i = 0; i < 200 && Runs(pid); ++i) std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(Runs(pid)) << "the " << name << " still runs";
    }
}

// The kill tests' writers, watched through every system call or through their directory: one that
// never ends (a stand-in held inside a system call, the open of a pipe nobody writes, where a traced
// wait would block) fails the watch once its deadline has passed, saying what it waited for, and is
// gone by then.
TEST(Deadline, AWatchedWriterThatNeverEndsFailsAtItsDeadline) {
    const struct {
        const char* name;
        std::function<void(const std::vector<std::string>&, const std::filesystem::path&)> watch;
    } cases[] = {
        {"traced",
         [](const auto& argv, const auto& dir) { reliability::MeasureWriting(argv, dir, true, 1s); }},
        {"untraced",
         [](const auto& argv, const auto& dir) { reliability::MeasureWriting(argv, dir, false, 1s); }},
        {"killed at a stop it never reaches",
         [](const auto& argv, const auto& dir) { reliability::RunAndKillAtStop(argv, dir, 1 << 30, 1s); }},
    };
    const std::vector<std::string> argv = {"/bin/sh", "-c", "echo $$ > pid; read line < never"};
    // Should a watch have no deadline of its own, the test still ends, saying so; a traced writer ends
    // with its tracer.
    testing_support::EndAfter(30, "a watched writer that never ends");
    for (const auto& c : cases) {
        testing_support::TempDir dir;
        ASSERT_TRUE(testing_support::MakeFifo(dir / "never"));
        const auto start = std::chrono::steady_clock::now();
        try {
            c.watch(argv, dir.path);
            ADD_FAILURE() << c.name << ": the watch ended although the writer never does";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(
                std::string(e.what()).find("waited 1 s for `/bin/sh -c echo $$ > pid; read line < never`"),
                std::string::npos)
                << c.name << ": " << e.what();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 20s) << c.name;
        std::string pid;
        std::ifstream(dir / "pid") >> pid;
        ASSERT_FALSE(pid.empty()) << c.name;
        EXPECT_FALSE(Runs(pid)) << c.name << ": the writer still runs";
    }
    testing_support::EndAfter(0, "");
}

} // namespace
