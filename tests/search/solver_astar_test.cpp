/*
 * Checks the A* solver on small graphs: plan length, behaviour on solved, stuck and unreachable
 * instances, and the counting of moves. With the trivial heuristic the plan length is compared
 * with the separate breadth-first search sCount_FewestMoves; with the other heuristics only an
 * executable plan is asked for. Most tests go through sSolve_Astar, which uses a new solver per
 * call, while those on counters and repeated solving keep the solver in hand. The move counter is
 * global to the process, so tests read it before and after and compare the difference.
 */
#include "foundation/phase_statistics.h"
#include "search/search_fixtures.h"
#include "search/solver_astar.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

sInt_64 sMoveExecutions()
{
    return s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions;
}

bool sSolve_Astar(const sMultirobotInstance& instance, sAstarHeuristic& heuristic,
                  sMultirobotSolution& solution)
{
    sMultirobotSolver_Astar solver;
    solver.setup_Solver(&heuristic);
    solver.setup_Instance(instance);
    return solver.solve_Instance(solution);
}

struct FewestMovesCase
{
    const char* name;
    sMultirobotInstance instance;
};

TEST(SolverAstar, TrivialHeuristicGivesFewestMovesOnePerStep)
{
    // The first case needs 4 moves. In the second, robot 1 steps aside to 3, robot 2 passes to 0
    // and robot 1 goes on to 2, which takes 2 + 2 + 2 = 6.
    const FewestMovesCase cases[] = {
        {"one robot along a path", sMake_Instance(5, sPath_Edges(5), {0}, {4})},
        // Two robots pass each other using the side vertex 3 of the path 0-1-2.
        {"pass on a side vertex", sMake_Instance(4, {{0, 1}, {1, 2}, {1, 3}}, {0, 2}, {2, 0})},
        {"rotate three on a 2x3 grid", sMake_Instance(6, sGrid_Edges(3, 2), {0, 1, 2}, {1, 2, 5})},
        {"reverse four on a 2x3 grid", sMake_Instance(6, sGrid_Edges(3, 2), {0, 1, 2, 3}, {3, 2, 1, 0})},
    };
    for (const FewestMovesCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        sAstarHeuristic_Trivial trivial;
        sMultirobotSolution solution;

        ASSERT_TRUE(sSolve_Astar(test_case.instance, trivial, solution));
        EXPECT_TRUE(sIs_ExecutablePlan(test_case.instance, solution));
        EXPECT_EQ(sCount_FewestMoves(test_case.instance), solution.get_MoveCount());
        ASSERT_EQ(solution.get_MoveCount(), solution.get_StepCount());
        for (sInt_32 step = 0; step < solution.get_StepCount(); ++step)
        {
            // Equal totals alone would also allow an empty step next to one with two moves.
            EXPECT_EQ(1u, solution.m_Steps[step].m_Moves.size()) << "step " << step;
        }
    }
}

TEST(SolverAstar, InformedHeuristicsGiveExecutablePlans)
{
    // The robots go from the top row to the bottom row in reverse order, so their paths cross.
    // Their distances are 6, 4, 4 and 6, which makes 20 moves the lower bound.
    sMultirobotInstance instance = sMake_Instance(16, sGrid_Edges(4, 4), {0, 1, 2, 3}, {15, 14, 13, 12});
    sAstarHeuristic_Placement placement;
    sAstarHeuristic_Distance distance;

    for (sAstarHeuristic* heuristic : std::vector<sAstarHeuristic*>{&placement, &distance})
    {
        sMultirobotSolution solution;
        ASSERT_TRUE(sSolve_Astar(instance, *heuristic, solution));
        EXPECT_TRUE(sIs_ExecutablePlan(instance, solution));
        EXPECT_EQ(solution.get_MoveCount(), solution.get_StepCount());
    }
}

TEST(SolverAstar, SolvedStartIsLeftAndEntered)
{
    // The start is never compared with the goal: robot 1 goes out and back.
    sMultirobotInstance solved = sMake_Instance(3, sPath_Edges(3), {0}, {0});
    sAstarHeuristic_Trivial trivial;
    sMultirobotSolution solution;

    ASSERT_TRUE(sSolve_Astar(solved, trivial, solution));
    EXPECT_TRUE(sIs_ExecutablePlan(solved, solution));
    // Has to stop the test on failure, since steps 0 and 1 are read next.
    ASSERT_EQ(2, solution.get_StepCount());
    EXPECT_EQ("1:0->1", sDescribe_Step(solution, 0));
    EXPECT_EQ("1:1->0", sDescribe_Step(solution, 1));
}

// Both vertices are occupied, so the start has no successor. Only successors are compared with the
// goal, which is why even the solved instance fails.
TEST(SolverAstar, FailsWhenNoRobotCanMove)
{
    const sMultirobotInstance stuck[] = {
        sMake_Instance(2, sPath_Edges(2), {0, 1}, {0, 1}), // solved, but nothing moves
        sMake_Instance(2, sPath_Edges(2), {0, 1}, {1, 0}),
    };
    for (const sMultirobotInstance& instance : stuck)
    {
        sAstarHeuristic_Distance distance;
        sMultirobotSolution solution;
        sInt_64 executions = sMoveExecutions();

        EXPECT_FALSE(sSolve_Astar(instance, distance, solution));
        EXPECT_EQ(0, solution.get_StepCount());
        // No successor is built, so nothing may be counted.
        EXPECT_EQ(executions, sMoveExecutions());
    }
}

// Robot 1 always stays on the lower side of robot 2, which leaves the three arrangements {0, 1},
// {0, 2} and {1, 2}. The search has to end once these are used up, and the solution stays empty.
TEST(SolverAstar, FailsWhenTheGoalIsUnreachable)
{
    // Two robots cannot swap on a path; every reachable arrangement gets expanded.
    sMultirobotInstance instance = sMake_Instance(3, sPath_Edges(3), {0, 1}, {1, 0});
    sAstarHeuristic_Trivial trivial;
    sMultirobotSolution solution;

    EXPECT_FALSE(sSolve_Astar(instance, trivial, solution));
    EXPECT_EQ(0, solution.get_StepCount());
}

TEST(SolverAstar, CountsOneExecutionPerSuccessorBuilt)
{
    // Expanding {0} builds {1}; expanding {1} builds {0} (known) and then the goal {2}.
    sMultirobotInstance instance = sMake_Instance(3, sPath_Edges(3), {0}, {2});
    sAstarHeuristic_Trivial trivial;
    sMultirobotSolver_Astar solver;
    solver.setup_Solver(&trivial);
    solver.setup_Instance(instance);
    sMultirobotSolution solution;
    sInt_64 executions = sMoveExecutions();

    ASSERT_TRUE(solver.solve_Instance(solution));
    // The known arrangement {0} counts too, because it is built before it is recognised as a
    // duplicate.
    EXPECT_EQ(3, sMoveExecutions() - executions);
    // The goal is recognised as soon as it is built and is never expanded itself, so only {0} and
    // {1} count.
    EXPECT_EQ(2u, solver.m_expansion_Count);
}

// The same solver runs twice without a new setup. States left over from the first search could
// change or block the second, so both plans must match step by step.
TEST(SolverAstar, SecondSolveSearchesAfresh)
{
    sMultirobotInstance instance = sMake_Instance(6, sGrid_Edges(3, 2), {0, 1, 2}, {1, 2, 5});
    sAstarHeuristic_Distance distance;
    sMultirobotSolver_Astar solver;
    solver.setup_Solver(&distance);
    solver.setup_Instance(instance);
    sMultirobotSolution first;
    sMultirobotSolution second;

    ASSERT_TRUE(solver.solve_Instance(first));
    ASSERT_TRUE(solver.solve_Instance(second));
    // Guards the loop, which indexes both plans by the first one's step count.
    ASSERT_EQ(first.get_StepCount(), second.get_StepCount());
    for (sInt_32 step = 0; step < first.get_StepCount(); ++step)
    {
        EXPECT_EQ(sDescribe_Step(first, step), sDescribe_Step(second, step));
    }
}

TEST(SolverAstar, ConductMoveCopiesThenMovesAndCounts)
{
    sRobotArrangement arrangement = sMake_Arrangement(3, {0, 2});
    sRobotArrangement next;
    sMultirobotSolver_Astar solver;
    sInt_64 executions = sMoveExecutions();

    // The arguments are robot, source and destination: robot 2 goes from 2 to 1. Since next starts
    // out empty, robot 1 can be found on 0 only if the whole arrangement was copied.
    solver.conduct_Move(2, 2, 1, arrangement, next);
    EXPECT_EQ(1, sMoveExecutions() - executions);
    EXPECT_EQ(0, next.get_RobotLocation(1));
    EXPECT_EQ(1, next.get_RobotLocation(2));
    EXPECT_EQ(2, next.get_VertexOccupancy(1));
    // Occupancy 0 marks a vacant vertex, so the source has to be cleared as well as the
    // destination filled.
    EXPECT_EQ(0, next.get_VertexOccupancy(2));
    EXPECT_EQ(2, arrangement.get_RobotLocation(2));
}

} // namespace
} // namespace sMovra
