// How every whole-solution procedure of the compressor ends early: on an
// interruption, a deadline, an unreadable solver result, or a plan that
// reaches its lower bound, always with a plan that can stand in for the input.

#include "compressor/shortening_support.h"
#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "foundation/run_control.h"
#include "graph/grid_graph.h"
#include "support/detour_plans.h"
#include "support/multirobot_fixtures.h"
#include "support/shortening_workspace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;
typedef sShorteningWorkspace::Procedure Procedure;

// The worker count passed to the compressors and reused in the call limits below, so raising it
// loosens those limits along with the runs.
const sInt_32 THREADS = 2;

struct ProcedureCase
{
    const char* m_name;
    Procedure m_procedure;
    // Selects the checks on "pass N" lines in the interruption test. A row marked true must print
    // "pass 1 ..." and must not reach "pass 2 ..."; for the others the output is not examined.
    bool m_loops; // prints "pass N" lines
};

// The shortening passes as procedures of the calling thread.
sInt_32 shorten_OnCaller(Compressor& compressor, const sRobotArrangement& initial,
                         const sMultirobotSolution& solution, const sUndirectedGraph& graph,
                         sMultirobotSolution& result)
{
    // Gives the call the argument order of the table's procedures and supplies the trailing -1
    // they do not take. It is a free function rather than a member, so it is called through a
    // lambda instead of standing in the table.
    return compressor.shorten_Solution(initial, solution, graph, result, -1);
}

// One shared signature lets the same loop drive each row. A procedure added here must pass both
// the interruption test and the lower-bound test, with its loop flag matching what it prints.
const ProcedureCase PROCEDURES[] = {
    {"optimize_Solution", &Compressor::optimize_Solution, true},
    {"primeOptimize_Solution", &Compressor::primeOptimize_Solution, true},
    {"compress_Solution", &Compressor::compress_Solution, false},
    {"deflate_Solution", &Compressor::deflate_Solution, true},
    {"shorten_Solution_mt", &Compressor::shorten_Solution_mt, false},
    {"primeShorten_Solution_mt2", &Compressor::primeShorten_Solution_mt2, false},
    {"primeShorten_Solution_mt", &Compressor::primeShorten_Solution_mt, false},
    {"optimize_Solution_mt", &Compressor::optimize_Solution_mt, true},
    {"primeOptimize_Solution_mt", &Compressor::primeOptimize_Solution_mt, true},
    {"deflate_Solution_mt", &Compressor::deflate_Solution_mt, true}};

class ProcedureStopTest : public sShorteningWorkspace
{
protected:
    // The robots start on the first and last vertices of the nine-vertex grid, and the plan to be
    // shortened is a walk generated from there.
    ProcedureStopTest()
        : m_graph(sGridGraph(3, 3).get_Graph()), m_initial(sMake_Arrangement(m_graph.get_VertexCount(), {0, 8})),
          m_solution(sMake_RandomWalk(m_graph, m_initial, 16, 5))
    {
    }

    // The interruption and the progress hook live outside the fixture, so they would leak into the
    // next test. Clearing them here also covers an ASSERT that leaves a test before its own
    // cleanup, and drops a hook whose captured locals are gone.
    void TearDown() override
    {
        sClear_Interrupt();
        sSet_ProgressHook(sProgressHook());
        sShorteningWorkspace::TearDown();
    }

    Compressor make_Compressor() const
    {
        return Compressor(make_LoggingSolver(), -1, 3600, 4, THREADS, Compressor::ENCODING_INVERSE);
    }

    // Solver calls are limited per run, so the log must go before each one, or earlier calls would
    // count too. When there is no log yet, unlink merely fails and the result is ignored.
    void forget_Calls() const { unlink(calc_Path("solver.log").c_str()); }

    // The declaration order matters: members are initialised in this order, m_initial reads
    // m_graph, and m_solution reads both.
    sUndirectedGraph m_graph;
    sRobotArrangement m_initial;
    sMultirobotSolution m_solution;
};

// A solver killed from outside interrupts the run: the procedure asks no
// further solver, starts no further pass and hands out a verified plan.
TEST_F(ProcedureStopTest, InterruptionEndsEveryProcedureWithAVerifiedPlan)
{
    // Three calls are answered and the fourth is killed. With two workers the limit checked below
    // is 3 + 1 + 2 = 6 calls.
    set_StopAfter(3, "kill");
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        SCOPED_TRACE(procedure.m_name);
        forget_Calls();
        Compressor compressor = make_Compressor();
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, procedure.m_procedure, m_initial, m_solution, m_graph, result), 0) << m_output;

        EXPECT_TRUE(sIs_Replacement(m_initial, m_solution, result, m_graph));
        EXPECT_EQ(compressor.get_StopReason(), sStopReason::INTERRUPT);
        // The killed call, and at most one call per worker that had already started.
        EXPECT_LE(count_SolverCalls(), 3 + 1 + THREADS);
        if (procedure.m_loops)
        {
            EXPECT_NE(m_output.find("pass 1 ...\n"), std::string::npos) << m_output;
            EXPECT_EQ(m_output.find("pass 2 ...\n"), std::string::npos) << m_output;
        }
        expect_NoWorkingFiles();
        // The interruption outlasts the compressor, so without this the next procedure would start
        // already interrupted.
        sClear_Interrupt();
    }
    // The passes on the calling thread keep the rest of their input.
    forget_Calls();
    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    ASSERT_EQ(run([&] { return shorten_OnCaller(compressor, m_initial, m_solution, m_graph, result); }), 0);
    EXPECT_TRUE(sIs_Replacement(m_initial, m_solution, result, m_graph));
    // No workers here, so there is no allowance for them: three answered calls plus the killed
    // one.
    EXPECT_LE(count_SolverCalls(), 4);
}

TEST_F(ProcedureStopTest, DeadlineEndsTheRunWithTheBestPlanSoFar)
{
    // Calls after the sixth hang, so the run can return only because the deadline cuts them off.
    // Each of the two workers may be stuck in one such call, hence at most 6 + 2 = 8.
    set_StopAfter(6, "hang");
    for (Procedure procedure : {&Compressor::optimize_Solution, &Compressor::deflate_Solution_mt})
    {
        forget_Calls();
        Compressor compressor = make_Compressor();
        // The two seconds start counting here, so the deadline is set afresh for each procedure,
        // just before its run.
        compressor.m_deadline = sDeadline::after(2.0);
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, procedure, m_initial, m_solution, m_graph, result), 0);
        EXPECT_EQ(compressor.get_StopReason(), sStopReason::DEADLINE);
        EXPECT_TRUE(sIs_Replacement(m_initial, m_solution, result, m_graph));
        EXPECT_LE(count_SolverCalls(), 6 + THREADS);
        expect_NoWorkingFiles();
    }
}

TEST_F(ProcedureStopTest, FirstUnreadableResultIsKeptAndEndsTheRun)
{
    struct Case
    {
        const char* action;
        // The expected kept prefix of the result file. The "huge" row expects exactly
        // UNREADABLE_BYTES_LIMIT characters, the cap on what is kept; a missing file leaves it
        // empty.
        std::string first_bytes;
        bool missing;
    };
    const Case cases[] = {
        {"hello", "hello\n", false},
        {"sat", "sat\n", false},
        {"huge", std::string(Compressor::UNREADABLE_BYTES_LIMIT, 'S'), false},
        {"silent", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.action);
        // With zero, the very first call already misbehaves, which is why exactly one call is
        // expected below.
        set_StopAfter(0, c.action);
        forget_Calls();
        Compressor compressor = make_Compressor();
        compressor.m_stop_At_Unreadable = true;
        sMultirobotSolution result;
        const sInt_32 status = run(compressor, &Compressor::optimize_Solution, m_initial, m_solution, m_graph, result);
        // The protocol's codes stand: a missing result file is still an error.
        EXPECT_EQ(status, c.missing ? sCOMPRESSOR_OPEN_ERROR : 0);

        Compressor::UnreadableResult unreadable;
        ASSERT_TRUE(compressor.get_UnreadableResult(unreadable));
        EXPECT_NE(unreadable.m_command.find("logging_solver"), std::string::npos) << unreadable.m_command;
        EXPECT_NE(unreadable.m_command.find(".cnf"), std::string::npos) << unreadable.m_command;
        EXPECT_EQ(unreadable.m_first_Bytes, c.first_bytes);
        EXPECT_EQ(unreadable.m_file_Missing, c.missing);
        EXPECT_EQ(count_SolverCalls(), 1);
        EXPECT_TRUE(compressor.is_Stopped());
        // An unreadable result stops the compressor without giving a stop reason: is_Stopped is
        // true while the reason stays NONE. Code that looks only at the reason would miss this
        // kind of stop.
        EXPECT_EQ(compressor.get_StopReason(), sStopReason::NONE);
        // With a missing file the run returns an error, so no plan is demanded of it.
        if (!c.missing)
        {
            EXPECT_TRUE(sIs_Replacement(m_initial, m_solution, result, m_graph));
        }
    }
    // Without the stop the protocol skips the answer and asks on; only the
    // first one is kept.
    set_StopAfter(0, "sat");
    forget_Calls();
    Compressor compressor = make_Compressor();
    sMultirobotSolution result;
    ASSERT_EQ(run(compressor, &Compressor::optimize_Solution, m_initial, m_solution, m_graph, result), 0);
    EXPECT_GT(count_SolverCalls(), 1);
    Compressor::UnreadableResult unreadable;
    EXPECT_TRUE(compressor.get_UnreadableResult(unreadable));
    // Recording the first unreadable result and stopping at it are separate: the record exists
    // here although the run went on.
    EXPECT_FALSE(compressor.is_Stopped());
}

TEST_F(ProcedureStopTest, PlanAtItsLowerBoundAsksNoSolver)
{
    sUndirectedGraph graph = sGridGraph(3, 1).get_Graph();
    sRobotArrangement initial = sMake_Arrangement(graph.get_VertexCount(), {0});
    // One robot goes from vertex 0 to 1 in step 0 and from 1 to 2 in step 1. Vertex 2 is two edges
    // away on this path, so two steps are already the minimum.
    sMultirobotSolution optimal = sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 2}});
    for (const ProcedureCase& procedure : PROCEDURES)
    {
        SCOPED_TRACE(procedure.m_name);
        forget_Calls();
        Compressor compressor = make_Compressor();
        compressor.m_stop_At_LowerBound = true;
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, procedure.m_procedure, initial, optimal, graph, result), 0);
        EXPECT_EQ(count_SolverCalls(), 0);
        EXPECT_EQ(result.get_StepCount(), 2);
        EXPECT_TRUE(sIs_Replacement(initial, optimal, result, graph));
    }
}

// Without the stop, optimisation ends with a pass that gains nothing; with
// it, the pass that reaches the bound is the last.
TEST_F(ProcedureStopTest, OptimisationEndsWithThePassThatReachesTheBound)
{
    const sInt_32 bound = sCalc_PlanLowerBound(m_initial, m_solution, m_graph);
    Compressor compressor = make_Compressor();
    compressor.m_makespan_Limit = 64;
    sMultirobotSolution full;
    ASSERT_EQ(run(compressor, &Compressor::optimize_Solution, m_initial, m_solution, m_graph, full), 0);
    // A precondition for the comparison below: if the unrestricted run missed the bound, the stop
    // would have nothing to trigger it.
    ASSERT_EQ(full.get_StepCount(), bound) << "the instance should be optimised to its bound";
    // Copied because the next run replaces m_output.
    const std::string full_output = m_output;

    compressor.m_stop_At_LowerBound = true;
    sMultirobotSolution stopped;
    ASSERT_EQ(run(compressor, &Compressor::optimize_Solution, m_initial, m_solution, m_graph, stopped), 0);
    EXPECT_EQ(stopped.get_StepCount(), bound);
    // A ratio of 100.00% followed by another "Intermediate" line marks a pass that gained nothing.
    // The full run needs such a pass to notice it is done; the stopped run must not contain one.
    EXPECT_NE(full_output.find("finished with ratio 100.00%\nIntermediate"), std::string::npos) << full_output;
    EXPECT_EQ(m_output.find("finished with ratio 100.00%\nIntermediate"), std::string::npos) << m_output;
}

TEST_F(ProcedureStopTest, ProgressIsReportedPerWindowAndPass)
{
    // Worker threads may report at the same time, so the hook appends under a lock. The checks
    // read the vector without it, which relies on reporting being over once run returns.
    std::mutex mutex;
    std::vector<sProgressReport> reports;
    sSet_ProgressHook([&](const sProgressReport& report) {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(report);
    });
    struct Case
    {
        Procedure procedure;
        const char* window_stage; // the stage of the window reports
    };
    const Case cases[] = {{&Compressor::optimize_Solution, "shortening"},
                          {&Compressor::optimize_Solution_mt, "shortening thread 0"},
                          {&Compressor::deflate_Solution, "compression"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.window_stage);
        reports.clear();
        Compressor compressor = make_Compressor();
        sMultirobotSolution result;
        ASSERT_EQ(run(compressor, c.procedure, m_initial, m_solution, m_graph, result), 0);

        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.front().m_stage, "pass 1");
        EXPECT_EQ(reports.front().m_best_Makespan, m_solution.get_StepCount());
        // Follows the best makespan through the events, starting from the input's length. Each
        // event must be strictly lower than the last: 12 then 9 passes, 9 then 9 fails. The final
        // value must equal the length of the returned plan, so no improvement goes unreported.
        sInt_64 best = m_solution.get_StepCount();
        bool window_seen = false, whole_window = false;
        for (const sProgressReport& report : reports)
        {
            if (report.m_stage == c.window_stage)
            {
                window_seen = true;
                EXPECT_GE(report.m_done, 1);
                EXPECT_LE(report.m_done, report.m_total);
                // Stays true once some window report has reached its total, so a stage that only
                // ever reports partial progress fails.
                whole_window = whole_window || report.m_done == report.m_total;
            }
            if (report.m_is_Event)
            {
                EXPECT_LT(report.m_best_Makespan, best);
                best = report.m_best_Makespan;
            }
        }
        EXPECT_TRUE(window_seen);
        EXPECT_TRUE(whole_window);
        EXPECT_EQ(best, result.get_StepCount());
    }
}

} // namespace
} // namespace sMovra
