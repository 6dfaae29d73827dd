// What a command killed while it writes its output leaves beside it: nothing
// after SIGINT or SIGTERM, and after SIGKILL a hidden temporary that the next
// write into the folder removes.

#include "support/command_run.h"
#include "support/folder_listing.h"
#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{

using sMovra::sBackgroundCommand;

// Large outputs, so that the write lasts long enough to be caught.
const char* const GENERATE = "generate --width 1000 --height 1000 --robots 20000 --seed 1 -q -o out/big.txt";
const char* const ENCODE = "encode inst.txt --encoding direct --layers 40 -q -o out/big.cnf";

class MrpLeftoversTest : public sMovra::sMrpWorkspace
{
protected:
    static bool has_OutputTemporary()
    {
        for (const std::string& name : sMovra::sList_Folder("out"))
        {
            if (name.compare(0, 5, ".big.") == 0)
            {
                return true;
            }
        }
        return false;
    }

    void SetUp() override
    {
        sMrpWorkspace::SetUp();
        ASSERT_EQ(0, mrp("generate --width 64 --height 64 --robots 300 --seed 1 -q -o inst.txt").m_exit_code);
        ASSERT_EQ(0, mkdir("out", 0755));
    }

    // Waits until the output's temporary shows in out/ (not the probe of the
    // folder before the work); false when the command ended first.
    bool start_Writing(sBackgroundCommand& run) const
    {
        while (!has_OutputTemporary())
        {
            if (run.wait(0))
            {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(MrpLeftoversTest, SignalDuringTheWriteLeavesNoTemporary)
{
    struct Case
    {
        const char* command;
        int signal_number;
    };
    const Case cases[] = {{GENERATE, SIGINT}, {GENERATE, SIGTERM}, {ENCODE, SIGINT}, {ENCODE, SIGTERM}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.command) + " " + strsignal(c.signal_number));
        // On a busy machine the write may finish between our look and the
        // signal; then it must have left its whole output alone, and we try again.
        bool interrupted = false;
        for (int attempt = 0; attempt < 10 && !interrupted; ++attempt)
        {
            sBackgroundCommand run(mrp_Line(c.command));
            const bool writing = start_Writing(run);
            if (writing)
            {
                run.send_Signal(c.signal_number);
            }
            ASSERT_TRUE(run.wait(60));
            const std::vector<std::string> left = sMovra::sList_Folder("out");
            if (run.get_Result().m_exit_code == 0)
            {
                ASSERT_EQ(1u, left.size()) << "a finished write leaves only its output";
                EXPECT_EQ(0, std::remove(("out/" + left[0]).c_str()));
                continue;
            }
            interrupted = true;
            EXPECT_EQ(run.get_Result().m_exit_code, 128 + c.signal_number);
            EXPECT_TRUE(left.empty()) << left[0];
        }
        EXPECT_TRUE(interrupted) << "every write ended before it could be interrupted";
    }
}

TEST_F(MrpLeftoversTest, NextWriteRemovesTheTemporaryOfAKilledOne)
{
    {
        sBackgroundCommand run(mrp_Line(ENCODE));
        ASSERT_TRUE(start_Writing(run));
        run.send_Signal(SIGKILL);
        ASSERT_TRUE(run.wait(60));
    }
    const std::vector<std::string> left = sMovra::sList_Folder("out");
    ASSERT_EQ(left.size(), 1u);
    // The same name with a live owner (this test) stays.
    const std::string killed = left[0];
    const size_t owner = killed.find("-", killed.find(".mrp-") + 5) + 1;
    const std::string live = killed.substr(0, owner) + std::to_string(getpid()) + "-abcdef";
    std::ofstream("out/" + live) << "x";
    ASSERT_EQ(0, mrp("generate --width 4 --height 4 --robots 2 --seed 1 -q -o out/small.txt").m_exit_code);
    std::vector<std::string> after = sMovra::sList_Folder("out");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, (std::vector<std::string>{live, "small.txt"}));
}

// A solver outlives no mrp, whatever ends it: SIGKILL gives mrp no chance to
// kill it, so the solver must die with it by itself.
TEST_F(MrpLeftoversTest, SolverDiesWithAKilledRun)
{
    make_SolvedInstance();
    const std::string solver = write_Script("hung.sh", "echo $$ >> '" + m_directory + "/hung.pids'\nexec sleep 60\n");
    for (const char* limits : {"-t 0", "-t 100 --cpu-limit 50"})
    {
        SCOPED_TRACE(limits);
        std::remove("hung.pids");
        sBackgroundCommand run(mrp_Line(std::string("optimize inst.txt sol.txt -o opt.txt --sat-solver ") + solver +
                                        " " + limits));
        while (!sMovra::sFile_Exists("hung.pids") || sMovra::sRead_File("hung.pids").empty())
        {
            ASSERT_FALSE(run.wait(0)) << "mrp ended before its solver ran";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const pid_t pid = std::stoi(sMovra::sRead_File("hung.pids"));
        run.send_Signal(SIGKILL);
        ASSERT_TRUE(run.wait(60));
        // A killed process dies once it is scheduled: wait for that, a minute at most.
        for (int wait = 0; wait < 6000 && sMovra::sIs_ProcessAlive(pid); ++wait)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(sMovra::sIs_ProcessAlive(pid)) << "the solver outlived mrp";
        kill(pid, SIGKILL);
    }
}

} // namespace
