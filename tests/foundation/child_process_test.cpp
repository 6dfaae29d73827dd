#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/child_process.h"

namespace sMovra
{
namespace
{

class ChildProcessTest : public ::testing::Test
{
protected:
    // Without this, a request left by one test would stop the commands of the next one with
    // INTERRUPT.
    void TearDown() override { sClear_Interrupt(); }

    // True while a process of that id runs: a killed process may stay a
    // zombie until whoever adopted it reaps it.
    static bool is_Running(pid_t pid)
    {
        // The file starts with id, name in parentheses and state. Splitting at blanks suffices for
        // a name such as (sleep). Once the process is gone the file can't be opened, extraction
        // fails and the result is false.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string id, name, state;
        return stat >> id >> name >> state && state != "Z";
    }
    // A killed process dies only once it is scheduled again, which on a busy
    // machine takes a while; so give it a few seconds.
    static bool is_Alive(pid_t pid)
    {
        // At most 100 waits of 50 ms, so about 5 seconds before a survivor counts as alive.
        for (int wait = 0; wait < 100 && is_Running(pid); ++wait)
        {
            usleep(50000);
        }
        return is_Running(pid);
    }

    static pid_t read_Pid(const std::string& file)
    {
        std::ifstream in(file);
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
};

TEST_F(ChildProcessTest, CommandsEndOnTheirOwnWithTheirStatus)
{
    struct Case
    {
        const char* command;
        bool success;
        int kill_signal;
    };
    // A shell reports a command killed by a signal as 128 + signal, 130 for SIGINT. The rows
    // expect SIGTERM and SIGINT to be recognised as kill signals, but SIGSEGV and the plain status
    // 200 to count as ordinary failures with signal 0.
    const Case cases[] = {
        {"true", true, 0},
        {"exit 3", false, 0},
        {"kill -TERM $$", false, SIGTERM},
        {"sh -c 'kill -INT $$'", false, SIGINT},
        {"sh -c 'kill -SEGV $$'", false, 0},
        {"exit 200", false, 0},
    };
    for (const Case& c : cases)
    {
        const sChildOutcome outcome = sRun_ShellCommand(c.command, sDeadline());
        EXPECT_TRUE(outcome.m_started) << c.command;
        EXPECT_EQ(outcome.m_stopped, sStopReason::NONE) << c.command;
        EXPECT_EQ(outcome.is_Success(), c.success) << c.command;
        EXPECT_EQ(outcome.get_KillSignal(), c.kill_signal) << c.command;
    }
}

// The commands would outlast the test run: only the deadline ends them.
TEST_F(ChildProcessTest, DeadlineKillsTheWholeGroup)
{
    const std::string pid_file = "grandchild-" + std::to_string(getpid()) + ".pid";
    const sChildOutcome outcome =
        sRun_ShellCommand("sleep 3600 & echo $! > " + pid_file + "; sleep 3600", sDeadline::after(0.3));

    EXPECT_EQ(outcome.m_stopped, sStopReason::DEADLINE);
    const pid_t grandchild = read_Pid(pid_file);
    ASSERT_GT(grandchild, 0);
    EXPECT_FALSE(is_Alive(grandchild));
    std::remove(pid_file.c_str());
}

TEST_F(ChildProcessTest, InterruptionFromAnotherThreadStopsTheChild)
{
    std::thread interrupter([] {
        // Gives the command 0.2 seconds to start. It has no deadline, so the request is what cuts
        // its 30 seconds short.
        usleep(200000);
        sRequest_Interrupt(SIGINT);
    });
    const sChildOutcome outcome = sRun_ShellCommand("sleep 30", sDeadline());
    interrupter.join();
    EXPECT_EQ(outcome.m_stopped, sStopReason::INTERRUPT);
    EXPECT_EQ(sGet_InterruptSignal(), SIGINT);

    // Once interrupted, a new command is stopped before it gets anywhere.
    EXPECT_EQ(sRun_ShellCommand("sleep 30", sDeadline()).m_stopped, sStopReason::INTERRUPT);
}

TEST_F(ChildProcessTest, FirstInterruptSignalIsKeptUntilCleared)
{
    EXPECT_EQ(sCheck_Stop(sDeadline()), sStopReason::NONE);
    sRequest_Interrupt(SIGTERM);
    sRequest_Interrupt(SIGINT);
    EXPECT_EQ(sGet_InterruptSignal(), SIGTERM);
    EXPECT_EQ(sCheck_Stop(sDeadline::after(100)), sStopReason::INTERRUPT);
    sClear_Interrupt();
    EXPECT_FALSE(sIs_Interrupted());
    // A negative limit means no deadline at all, whereas zero has already expired.
    EXPECT_EQ(sCheck_Stop(sDeadline::after(-1)), sStopReason::NONE);
    EXPECT_EQ(sCheck_Stop(sDeadline::after(0)), sStopReason::DEADLINE);
}

TEST(DeadlineTest, EarliestOfTwo)
{
    // A default deadline is unset. It must lose against any set one, whichever of the two
    // earliest() is called on.
    const sDeadline none, soon = sDeadline::after(1), late = sDeadline::after(100);
    EXPECT_FALSE(none.is_Set());
    EXPECT_GT(none.seconds_Left(), 1e9);
    EXPECT_EQ(none.earliest(soon).m_at, soon.m_at);
    EXPECT_EQ(late.earliest(soon).m_at, soon.m_at);
    EXPECT_EQ(soon.earliest(none).m_at, soon.m_at);
}

} // namespace
} // namespace sMovra
