// --memory-limit: the SAT searches' estimates and the configuration search
// are held to it, and a command that runs out of memory says so with the
// limit, naming its input.

#include "support/command_run.h"
#include "support/mrp_workspace.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{

class MrpMemoryTest : public sMovra::sMrpWorkspace
{
};

TEST_F(MrpMemoryTest, EstimatesAreHeldToTheLimit)
{
    ASSERT_EQ(0, mrp("generate --width 16 --height 16 --blocked 0.1 --robots 20 --seed 2 -q -o inst.txt").m_exit_code);
    const sMovra::sCommandRun tight = mrp("solve inst.txt --algorithm sat --memory-limit 1 -q -o plan.txt");
    EXPECT_EQ(1, tight.m_exit_code) << tight.m_err;
    EXPECT_NE(std::string::npos, tight.m_err.find("mrp: inst.txt: no plan found: the formula for makespan"))
        << tight.m_err;
    EXPECT_NE(std::string::npos, tight.m_err.find("GB at hand")) << tight.m_err;
    const sMovra::sCommandRun ample = mrp("solve inst.txt --algorithm sat --memory-limit 2048 -q -o plan.txt");
    EXPECT_EQ(0, ample.m_exit_code) << ample.m_err;
}

// Fifteen robots on the 4x4 grid with the first two exchanged: no plan, and
// far too many configurations to try them all.
void write_OddPuzzle(const std::string& path)
{
    std::ofstream file(path);
    file << "Multirobot instance\nGrid: 4 x 4\nV =\n";
    for (int vertex = 0; vertex < 16; ++vertex)
    {
        const int robot = vertex < 15 ? vertex + 1 : 0;
        const int goal = vertex == 0 ? 2 : vertex == 1 ? 1 : robot;
        file << "(" << vertex << ":-1)[" << robot << ":" << goal << ":-1] @" << vertex % 4 << "," << vertex / 4
             << "\n";
    }
    file << "E =\n";
    for (int vertex = 0; vertex < 16; ++vertex)
    {
        if (vertex % 4 < 3)
        {
            file << "{" << vertex << "," << vertex + 1 << "} (-1)\n";
        }
        if (vertex < 12)
        {
            file << "{" << vertex << "," << vertex + 4 << "} (-1)\n";
        }
    }
}

TEST_F(MrpMemoryTest, ConfigurationSearchStopsAtTheLimit)
{
    write_OddPuzzle("inst.txt");
    // A cap on the address space keeps a search that ignores the limit from
    // taking the machine; the sanitizers need a far larger one.
#if defined(__SANITIZE_ADDRESS__)
    const char* const cap = "";
#else
    const char* const cap = "ulimit -v 4000000;";
#endif
    for (const char* refine : {"", " --refine"})
    {
        SCOPED_TRACE(refine);
        const sMovra::sCommandRun run = mrp(std::string("solve inst.txt --algorithm lacam --memory-limit 1 -q -o plan.txt") +
                                                refine,
                                            cap);
        EXPECT_EQ(1, run.m_exit_code) << run.m_err;
        EXPECT_EQ("mrp: inst.txt: out of memory (limit 1 MiB, --memory-limit)\n", run.m_err);
    }
}

#if !defined(__SANITIZE_ADDRESS__)
// Without --memory-limit a ulimit bounds the default, so the search stops
// at its share of it instead of running into the ulimit.
TEST_F(MrpMemoryTest, UlimitBoundsTheDefaultLimit)
{
    write_OddPuzzle("inst.txt");
    const sMovra::sCommandRun run = mrp("solve inst.txt --algorithm lacam -q -o plan.txt", "ulimit -v 400000;");
    EXPECT_EQ(1, run.m_exit_code) << run.m_err;
    EXPECT_EQ("mrp: inst.txt: out of memory (limit 341 MiB, ulimit)\n", run.m_err);
}
#endif

#if !defined(__SANITIZE_ADDRESS__)
// An address space too small for the work (the sanitizers need a large one).
TEST_F(MrpMemoryTest, RunningOutOfMemoryNamesTheInputAndTheLimit)
{
    ASSERT_EQ(0, mrp("generate --width 300 --height 300 --robots 2000 --seed 1 -q -o inst.txt").m_exit_code);
    const sMovra::sCommandRun run = mrp("solve inst.txt --memory-limit 64 -q -o plan.txt", "ulimit -v 150000;");
    EXPECT_EQ(1, run.m_exit_code) << run.m_err;
    EXPECT_NE(std::string::npos, run.m_err.find("mrp: inst.txt: out of memory (limit 64 MiB, --memory-limit)"))
        << run.m_err;
}
#endif

} // namespace
