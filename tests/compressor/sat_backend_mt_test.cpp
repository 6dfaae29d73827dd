// The compressor's SAT attempts with the linked solver and with the direct
// encoding: the same answers and counting as the program, no files, the
// model handed to the extraction in the context, and the stops.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "graph/grid_graph.h"
#include "support/compressor_workspace.h"

namespace sMovra
{
namespace
{

// Runs single SAT attempts on a small three-robot instance, inside the process or through a solver
// program, and checks the answer, the call counters, the context and the files left behind. An
// attempt takes a number of layers, one more than the number of steps, and on success fills the
// context that the extraction then turns into a plan. The counters belong to a phase shared by the
// whole process, so the tests compare differences instead of absolute values.
typedef sMultirobotSolutionCompressor Compressor;

const Compressor::Encoding ALL_ENCODINGS[] = {
    Compressor::ENCODING_INVERSE,     Compressor::ENCODING_ADVANCED,
    Compressor::ENCODING_DIFFERENTIAL, Compressor::ENCODING_BIJECTION,
    Compressor::ENCODING_HEURISTIC_DIFFERENTIAL, Compressor::ENCODING_HEURISTIC_BIJECTION,
    Compressor::ENCODING_DIRECT};

// The backend is a field set after construction, so tests can adjust the deadline or cancel flag
// on the returned compressor in the same way. The makespan limit is 8 and the thread count 1.
Compressor sMake_Builtin(Compressor::Encoding encoding, sInt_32 cpu_limit = -1)
{
    Compressor compressor("builtin", cpu_limit, 60, 8, 1, encoding);
    compressor.m_sat_Backend = Compressor::BACKEND_BUILTIN;
    return compressor;
}

class SATBackendTest : public sCompressorWorkspace
{
protected:
    // Three robots in a 3x2 grid move on one after the other: three steps at the least.
    sUndirectedGraph m_grid = sGridGraph(3, 2).get_Graph();
    sRobotArrangement m_start = sMake_Arrangement(6, {0, 1, 2});
    // The robots go 0 to 1, 1 to 2 and 2 to 5. A robot may not enter a vertex that another leaves
    // in the same step, so the third moves first, then the second, then the first.
    sRobotArrangement m_goal = sMake_Arrangement(6, {1, 2, 5});
};

TEST_F(SATBackendTest, BuiltinAttemptsAnswerCountAndDecodeWithoutFiles)
{
    sMultirobotInstance instance(m_grid, m_start, m_goal);
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    for (Compressor::Encoding encoding : ALL_ENCODINGS)
    {
        SCOPED_TRACE("encoding " + std::to_string(encoding));
        Compressor compressor = sMake_Builtin(encoding);
        // Taken anew for each encoding, because the counters keep growing through the loop.
        const sInt_64 total = phase->m_total_SAT_Calls, satisfiable = phase->m_satisfiable_SAT_Calls,
                      unsatisfiable = phase->m_unsatisfiable_SAT_Calls;

        Compressor::Answer answer;
        sMultirobotEncodingContext_CNFsat context;
        // Three layers allow two steps, one too few for this instance; the four layers tried next
        // allow the three it needs.
        ASSERT_EQ(compressor.run_SATAttempt(instance, 3, context, answer, -1), 0);
        EXPECT_EQ(answer, Compressor::ANSWER_UNSAT);
        EXPECT_EQ(context.m_N_Layers, -1) << "only a satisfiable attempt hands back its context";
        ASSERT_EQ(compressor.run_SATAttempt(instance, 4, context, answer, -1), 0);
        EXPECT_EQ(answer, Compressor::ANSWER_SAT);
        ASSERT_NE(context.m_solver_Model, nullptr);
        // The model has one entry for each CNF variable, one fewer than the number the store
        // reports as its last.
        EXPECT_EQ(sInt_32(context.m_solver_Model->size()), context.m_variable_Store.get_Last_CNFVariable() - 1);
        EXPECT_EQ(phase->m_total_SAT_Calls - total, 2);
        EXPECT_EQ(phase->m_satisfiable_SAT_Calls - satisfiable, 1);
        EXPECT_EQ(phase->m_unsatisfiable_SAT_Calls - unsatisfiable, 1);
        // Holds even after a satisfiable attempt, since the model travels in the context and not
        // in an output file.
        EXPECT_TRUE(list_WorkingFiles().empty());

        sMultirobotSolution solution;
        // Takes the makespan 3, not the 4 layers given to the attempt.
        ASSERT_EQ(compressor.extract_VerifiedSolution(m_start, m_goal, m_grid, 3, context, solution, -1), 0);
        EXPECT_TRUE(Compressor::verify_Solution(m_start, m_goal, solution, m_grid));
        EXPECT_LE(solution.get_StepCount(), 3);

        sInt_32 makespan;
        sMultirobotSolution searched;
        // The search starts from the range 1 to 8 and has to arrive at 3 by itself.
        ASSERT_EQ(compressor.compute_OptimalSolution(m_start, m_goal, m_grid, 1, 8, makespan, searched, -1), 0);
        EXPECT_EQ(makespan, 3);
        EXPECT_TRUE(Compressor::verify_Solution(m_start, m_goal, searched, m_grid));
        EXPECT_TRUE(list_WorkingFiles().empty());
    }
}

TEST_F(SATBackendTest, DirectEncodingThroughTheProgramUsesItsOwnFiles)
{
    Compressor compressor("minisat", -1, 60, 8, 1, Compressor::ENCODING_DIRECT);
    // The process id in the names keeps compressors of different processes from overwriting each
    // other's files.
    const std::string pid = sInt_32_to_String(getpid());
    // Thread -1 adds no suffix to the name, while thread 1 adds "#1".
    EXPECT_EQ(compressor.calc_CNFFilename(4, -1), "compress/makespan_compression_input.dir_4-" + pid + ".cnf");
    EXPECT_EQ(compressor.calc_OutputFilename(4, 1), "compress/makespan_compression_output.dir_4-" + pid + "#1.txt");

    sMultirobotInstance instance(m_grid, m_start, m_goal);
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    ASSERT_EQ(compressor.run_SATAttempt(instance, 4, context, answer, 1), 0);
    ASSERT_EQ(answer, Compressor::ANSWER_SAT);
    EXPECT_EQ(context.m_solver_Model, nullptr);
    // The CNF input is gone after the attempt, but the output must stay: with no model in the
    // context, it is the sole source for the extraction.
    EXPECT_EQ(list_WorkingFiles(), std::vector<std::string>{"makespan_compression_output.dir_4-" + pid + "#1.txt"});
    sMultirobotSolution solution;
    // The thread number must match the attempt's, or the extraction would look for another file.
    // It also removes the output once read, as the empty listing below shows.
    ASSERT_EQ(compressor.extract_ComputedDirectSolution(m_start, m_grid, 3, context, solution, 1), 0);
    EXPECT_TRUE(Compressor::verify_Solution(m_start, m_goal, solution, m_grid));
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(SATBackendTest, BuiltinStopsAsTheProgramDoes)
{
    sMultirobotInstance instance(m_grid, m_start, m_goal);
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    const sInt_64 total = phase->m_total_SAT_Calls;
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    {
        SCOPED_TRACE("a passed deadline");
        Compressor compressor = sMake_Builtin(Compressor::ENCODING_DIRECT);
        // A deadline zero seconds ahead has passed by the time the attempt looks at it.
        compressor.m_deadline = sDeadline::after(0);
        ASSERT_EQ(compressor.run_SATAttempt(instance, 4, context, answer, -1), 0);
        EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
        EXPECT_EQ(compressor.get_StopReason(), sStopReason::DEADLINE);
    }
    {
        SCOPED_TRACE("an interruption");
        Compressor compressor = sMake_Builtin(Compressor::ENCODING_HEURISTIC_DIFFERENTIAL);
        // Raises the flag from inside the process, as if a SIGTERM had arrived.
        sRequest_Interrupt(SIGTERM);
        ASSERT_EQ(compressor.run_SATAttempt(instance, 4, context, answer, -1), 0);
        // Cleared before the checks, so the reason read below must have been stored in the
        // compressor and not taken from the flag.
        sClear_Interrupt();
        EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
        EXPECT_EQ(compressor.get_StopReason(), sStopReason::INTERRUPT);
    }
    {
        SCOPED_TRACE("a raised cancel flag: stopped, but no reason to stop the run");
        Compressor compressor = sMake_Builtin(Compressor::ENCODING_DIRECT);
        std::atomic<bool> cancel(true);
        // The compressor holds a pointer, so the flag has to live as long as attempts may read it.
        compressor.m_cancel_Flag = &cancel;
        ASSERT_EQ(compressor.run_SATAttempt(instance, 4, context, answer, -1), 0);
        EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
        EXPECT_EQ(compressor.get_StopReason(), sStopReason::NONE);
    }
    // Stopped attempts are not counted as solver calls, and they leave the shared context
    // untouched.
    EXPECT_EQ(phase->m_total_SAT_Calls, total);
    EXPECT_EQ(context.m_N_Layers, -1);
    EXPECT_TRUE(list_WorkingFiles().empty());
}

TEST_F(SATBackendTest, CancelFlagStopsTheProgramFromAnotherThread)
{
    sMultirobotInstance instance(m_grid, m_start, m_goal);
    // The script sleeps for a minute without writing a result, so a prompt end depends on the
    // cancel flag.
    Compressor compressor(write_Script("hung", "sleep 60\n"), -1, 60, 8, 1, Compressor::ENCODING_DIRECT);
    std::atomic<bool> cancel(false);
    compressor.m_cancel_Flag = &cancel;
    std::thread canceller(
        [&cancel]
        {
            // Waits 0.2 seconds so that the program is likely to be running when the flag goes up.
            // The flag is atomic because the attempt reads it on the main thread.
            usleep(200000);
            cancel = true;
        });
    Compressor::Answer answer;
    sMultirobotEncodingContext_CNFsat context;
    ASSERT_EQ(compressor.run_SATAttempt(instance, 4, context, answer, -1), 0);
    canceller.join();
    EXPECT_EQ(answer, Compressor::ANSWER_STOPPED);
    EXPECT_EQ(compressor.get_StopReason(), sStopReason::NONE);
    // Ending the solver on a cancel must not pass for an interruption from outside, which would
    // stop other runs in the process too.
    EXPECT_FALSE(sIs_Interrupted());
    EXPECT_TRUE(list_WorkingFiles().empty());
}

} // namespace
} // namespace sMovra
