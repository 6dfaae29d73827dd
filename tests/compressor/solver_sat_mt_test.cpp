// The optimal SAT search as a planner: how each way of ending becomes an
// outcome, with the linked solver and with minisat, and a solver program
// whose answer cannot be read, on one thread and with makespans probed at once.

#include <gtest/gtest.h>

#include <string>

#include "compressor/solver_sat.h"
#include "support/compressor_workspace.h"
#include "support/encoding_cases.h"

namespace sMovra
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

class SATSolverTest : public sCompressorWorkspace
{
protected:
    // The interrupt request outlives the solver that met it, so it is withdrawn here too, before
    // the workspace is taken down, for a test that ends early.
    void TearDown() override
    {
        sClear_Interrupt();
        sCompressorWorkspace::TearDown();
    }
};

TEST_F(SATSolverTest, EveryEndIsAnOutcome)
{
    // Two robots swap on a path with a pocket at the middle: lower bound 2,
    // optimum 6 (no robot may follow another).
    const sMultirobotInstance swap(sMake_Graph(4, {{0, 1}, {1, 2}, {1, 3}}), sMake_Arrangement(4, {0, 2}),
                                   sMake_Arrangement(4, {2, 0}));
    // Vertex 2 has no edge, so the robot at 0 cannot reach its goal at any makespan.
    const sMultirobotInstance apart(sMake_Graph(3, {{0, 1}}), sMake_Arrangement(3, {0}),
                                    sMake_Arrangement(3, {2}));
    struct Case
    {
        const char* m_label;
        // Held by reference: the instances must outlive the table, as the two locals above do.
        const sMultirobotInstance& m_instance;
        sInt_32 m_max_Makespan;
        double m_seconds; // the deadline; -1 for none
        bool m_interrupted;
        sSearchOutcome m_outcome;
    };
    // The second row stops one step short of the optimum of 6. A plan exists there, so the search
    // must give up and not claim that there is no solution.
    const Case cases[] = {
        {"solved", swap, 10, -1, false, sSearchOutcome::SOLVED},
        {"optimum above the largest makespan", swap, 5, -1, false, sSearchOutcome::GAVE_UP},
        {"goal out of reach", apart, 10, -1, false, sSearchOutcome::NO_SOLUTION},
        {"deadline passed", swap, 10, 0, false, sSearchOutcome::TIME_LIMIT},
        {"interrupted", swap, 10, -1, true, sSearchOutcome::INTERRUPTED},
    };
    for (bool builtin : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.m_label) + (builtin ? ", builtin" : ", minisat"));
            sSATSolverOptions options;
            options.m_backend = builtin ? Compressor::BACKEND_BUILTIN : Compressor::BACKEND_PROGRAM;
            options.m_solver_Path = builtin ? "builtin" : "minisat";
            options.m_max_Makespan = c.m_max_Makespan;
            sMultirobotSolver_SAT solver;
            solver.setup_Solver(options);
            solver.setup_Instance(c.m_instance);
            solver.set_Limits(sSearchLimits{sDeadline::after(c.m_seconds), 0});
            // Raised before the search starts, so the result does not depend on timing.
            if (c.m_interrupted)
            {
                sRequest_Interrupt(2);
            }
            sMultirobotSolution plan;
            EXPECT_EQ(solver.solve_Instance(plan), c.m_outcome == sSearchOutcome::SOLVED);
            // Withdrawn before the next row. Otherwise the request from the last builtin row would
            // still stand when the first minisat row, which expects a solved instance, begins.
            sClear_Interrupt();
            EXPECT_EQ(solver.get_Outcome(), c.m_outcome);
            // Stopping early is an outcome and not an error, so the status stays 0 in every row.
            EXPECT_EQ(solver.get_Status(), 0);
            if (c.m_outcome == sSearchOutcome::SOLVED)
            {
                EXPECT_EQ(plan.get_StepCount(), 6);
                EXPECT_TRUE(solver.get_Result().m_proven_Optimal);
                // Checked against swap because the only row expecting SOLVED uses it; a solved row
                // on another instance would need its own arrangements here.
                EXPECT_TRUE(Compressor::verify_Solution(swap.m_initial_arrangement, swap.m_goal_arrangement,
                                                        plan, swap.m_environment));
            }
            else
            {
                EXPECT_EQ(plan.get_StepCount(), 0);
            }
            EXPECT_TRUE(list_WorkingFiles().empty());
        }
    }
}

TEST_F(SATSolverTest, AnUnreadableAnswerEndsTheSearch)
{
    const sMultirobotInstance swap(sMake_Graph(4, {{0, 1}, {1, 2}, {1, 3}}), sMake_Arrangement(4, {0, 2}),
                                   sMake_Arrangement(4, {2, 0}));
    const std::string log = calc_Path("calls.log");
    // The empty loop leaves the last argument in result, which is the file the answer goes to.
    // Each call appends "x" and a newline to the log, two bytes, then writes a word that is no SAT
    // answer.
    const std::string solver_path = write_Script("hello.sh", "for result; do :; done\necho x >> '" + log +
                                                                 "'\necho hello > \"$result\"\n");
    for (sInt_32 threads : {1, 3})
    {
        SCOPED_TRACE("threads " + std::to_string(threads));
        // The script only appends, so calls from the round with one thread would otherwise be
        // counted in the round with three.
        std::remove(log.c_str());
        sSATSolverOptions options;
        options.m_backend = Compressor::BACKEND_PROGRAM;
        options.m_solver_Path = solver_path;
        options.m_working_Folder = m_directory;
        options.m_thread_Count = threads;
        sMultirobotSolver_SAT solver;
        solver.setup_Solver(options);
        solver.setup_Instance(swap);
        sMultirobotSolution plan;
        EXPECT_FALSE(solver.solve_Instance(plan));
        EXPECT_EQ(solver.get_Outcome(), sSearchOutcome::GAVE_UP);
        Compressor::UnreadableResult unreadable;
        // Fatal on failure, since the checks below read what this call fills in.
        ASSERT_TRUE(solver.get_UnreadableResult(unreadable));
        EXPECT_EQ(unreadable.m_first_Bytes, "hello\n");
        // Position 0 means the command starts with the script's path, followed by an argument
        // inside the working folder.
        EXPECT_EQ(unreadable.m_command.find(solver_path + " " + m_directory + "/compress/"), 0u)
            << unreadable.m_command;
        // Probes that began at once may each have asked once; none asks again.
        const std::string calls = sRead_File(log);
        // At two bytes a call, one thread must leave exactly 2 bytes, a single call, while three
        // threads may leave 2 to 6.
        EXPECT_GE(calls.size(), 2u);
        EXPECT_LE(calls.size(), 2u * threads);
        EXPECT_TRUE(list_WorkingFiles().empty());
    }
}

} // namespace
} // namespace sMovra
