/*
 * Checks the two depth-first solvers, ID and IDA*, which repeat a bounded search with a growing
 * limit and make and undo moves on one shared arrangement. Both are wrapped in functions of the
 * same signature, so one table-driven check serves the two. Other tests call the ID solver
 * directly to watch its count of placed robots, its arrangement and its expansions. Move counts
 * come from the global phase statistics and are compared as differences.
 */
#include "foundation/phase_statistics.h"
#include "search/search_fixtures.h"
#include "search/solver_id.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// The counter belongs to the current global phase and keeps growing across tests, so callers take
// a reading before and after the work they measure.
sInt_64 sMoveExecutions()
{
    return s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions;
}

// A depth_limit of -1 means no limit, here and in sSolve_IDAstar.
bool sSolve_ID(const sMultirobotInstance& instance, sInt_32 depth_limit, sMultirobotSolution& solution)
{
    sMultirobotSolver_ID solver;
    solver.setup_Solver(depth_limit);
    solver.setup_Instance(instance);
    return solver.solve_Instance(solution);
}

bool sSolve_IDAstar(const sMultirobotInstance& instance, sInt_32 depth_limit, sMultirobotSolution& solution)
{
    sAstarHeuristic_Trivial trivial;
    sMultirobotSolver_IDAstar solver;
    solver.setup_Solver(depth_limit, &trivial);
    solver.setup_Instance(instance);
    return solver.solve_Instance(solution);
}

// 0 - 1 - 2, one robot from 0 to 2: two moves.
sMultirobotInstance sMake_TwoMoveInstance()
{
    return sMake_Instance(3, sPath_Edges(3), {0}, {2});
}

// The field moves is also the expected number of steps, and it is 0 for a case that is not solved.
struct LimitCase
{
    const char* name;
    sMultirobotInstance instance;
    sInt_32 depth_limit;
    bool solved;
    sInt_32 moves;
};

// A plain function pointer is enough because both solve wrappers are free functions without
// captured state.
typedef bool (*Solve_function)(const sMultirobotInstance&, sInt_32, sMultirobotSolution&);

// Solutions are sequential: one move per step.
void sExpect_LimitCases(Solve_function solve, const std::vector<LimitCase>& cases)
{
    for (const LimitCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        sMultirobotSolution solution;
        EXPECT_EQ(test_case.solved, solve(test_case.instance, test_case.depth_limit, solution));
        EXPECT_EQ(test_case.moves, solution.get_MoveCount());
        // Equal to the move count because no two moves share a step. For an unsolved case both
        // must be 0: a failed search leaves no partial plan behind.
        EXPECT_EQ(test_case.moves, solution.get_StepCount());
        if (test_case.solved)
        {
            EXPECT_TRUE(sIs_ExecutablePlan(test_case.instance, solution));
        }
    }
}

// With limit 3 the plan still has 2 moves, since the smaller limit is tried first. Limit 0 allows
// no search at all, so even a solved start fails there and needs limit 1.
TEST(SolverID, LimitBoundsTheNumberOfMoves)
{
    sExpect_LimitCases(sSolve_ID,
                       {
                           {"two moves, limit 3", sMake_TwoMoveInstance(), 3, true, 2},
                           {"two moves, limit 2", sMake_TwoMoveInstance(), 2, true, 2},
                           {"two moves, limit 1", sMake_TwoMoveInstance(), 1, false, 0},
                           {"solved, limit 1", sMake_Instance(3, sPath_Edges(3), {0}, {0}), 1, true, 0},
                           {"solved, limit 0", sMake_Instance(3, sPath_Edges(3), {0}, {0}), 0, false, 0},
                           {"no robots, limit 1", sMake_Instance(2, sPath_Edges(2), {}, {}), 1, true, 0},
                       });
}

// The limit is one lower here than for ID: one move fits in bound 0 and two moves in bound 1, and
// a solved start succeeds at bound 0.
TEST(SolverIDAstar, BoundZeroAllowsOneMoveWithTheTrivialHeuristic)
{
    sExpect_LimitCases(sSolve_IDAstar,
                       {
                           {"solved, limit 0", sMake_Instance(3, sPath_Edges(3), {0}, {0}), 0, true, 0},
                           {"one move, limit 0", sMake_Instance(3, sPath_Edges(3), {0}, {1}), 0, true, 1},
                           {"two moves, limit 0", sMake_TwoMoveInstance(), 0, false, 0},
                           {"two moves, limit 1", sMake_TwoMoveInstance(), 1, true, 2},
                           {"two moves, no limit", sMake_TwoMoveInstance(), -1, true, 2},
                       });
}

TEST(SolverID, FirstSolutionInRobotAndNeighbourOrderWins)
{
    // Robot 1 moves first although either robot could.
    sMultirobotInstance two_paths = sMake_Instance(4, {{0, 1}, {2, 3}}, {0, 2}, {1, 3});
    // Around a square from 0 to 2: through 1 or through 3, whichever edge of 0 came first.
    sMultirobotInstance via_one = sMake_Instance(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {0}, {2});
    // The same square as via_one with the edges at 0 listed in the other order. Both ways take two
    // moves, so only neighbour order decides between them.
    sMultirobotInstance via_three = sMake_Instance(4, {{3, 0}, {1, 2}, {2, 3}, {0, 1}}, {0}, {2});

    for (bool informed : {false, true})
    {
        SCOPED_TRACE(informed ? "IDA*" : "ID");
        // Gives both solvers one call without a limit, so the same expectations hold for each.
        auto solve = [informed](const sMultirobotInstance& instance, sMultirobotSolution& solution)
        { return informed ? sSolve_IDAstar(instance, -1, solution) : sSolve_ID(instance, -1, solution); };
        sMultirobotSolution first;
        sMultirobotSolution second;
        sMultirobotSolution third;
        ASSERT_TRUE(solve(two_paths, first));
        ASSERT_TRUE(solve(via_one, second));
        ASSERT_TRUE(solve(via_three, third));
        EXPECT_EQ("1:0->1", sDescribe_Step(first, 0));
        EXPECT_EQ("2:2->3", sDescribe_Step(first, 1));
        EXPECT_EQ("1:0->1", sDescribe_Step(second, 0));
        EXPECT_EQ("1:0->3", sDescribe_Step(third, 0));
    }
}

// The count of robots on their goals is kept up to date by conduct_Move, not recounted: leaving a
// goal takes one off, arriving adds one, and a move between other vertices, such as 0 to 1 for
// robot 1, changes nothing.
TEST(SolverID, PlacedCountFollowsEveryMove)
{
    // Robot 1 from 0 to 2, robot 2 already on its goal 3.
    sMultirobotInstance instance = sMake_Instance(5, sPath_Edges(5), {0, 3}, {2, 3});
    sMultirobotSolver_ID solver;
    solver.setup_Solver(-1);
    solver.setup_Instance(instance);
    ASSERT_EQ(1, solver.m_placed_Count);

    sInt_64 executions = sMoveExecutions();
    solver.conduct_Move(2, 3, 4);
    EXPECT_EQ(0, solver.m_placed_Count);
    solver.conduct_Move(2, 4, 3);
    EXPECT_EQ(1, solver.m_placed_Count);
    solver.conduct_Move(1, 0, 1);
    EXPECT_EQ(1, solver.m_placed_Count);
    solver.conduct_Move(1, 1, 2);
    EXPECT_EQ(2, solver.m_placed_Count);
    EXPECT_EQ(4, sMoveExecutions() - executions);
    EXPECT_EQ(2, solver.m_current_Arrangement.get_RobotLocation(1));
    // Occupancy holds the number of the robot on a vertex, and 0 stands for a vacant one, which is
    // why robots are numbered from 1.
    EXPECT_EQ(1, solver.m_current_Arrangement.get_VertexOccupancy(2));
    EXPECT_EQ(0, solver.m_current_Arrangement.get_VertexOccupancy(0));
}

// Robot 2 sits on 3, between robot 1 and its goal 4, so the search fails after trying moves of
// both robots. Each must have been undone: the locations, the occupancy and the placed count
// describe the same state and have to come back together.
TEST(SolverID, FailedSearchRestoresTheArrangement)
{
    sMultirobotInstance instance = sMake_Instance(5, sPath_Edges(5), {0, 3}, {4, 3});
    sMultirobotSolver_ID solver;
    solver.setup_Solver(3);
    solver.setup_Instance(instance);
    sMultirobotSolution solution;

    EXPECT_FALSE(solver.solve_Instance(solution));
    EXPECT_EQ(1, solver.m_placed_Count);
    EXPECT_EQ(instance.m_initial_arrangement.m_robot_Locations,
              solver.m_current_Arrangement.m_robot_Locations);
    EXPECT_EQ(instance.m_initial_arrangement.m_vertex_Occupancy,
              solver.m_current_Arrangement.m_vertex_Occupancy);
}

TEST(SolverID, EveryMoveAndUndoCounts)
{
    // ID: limit 1 moves to 1 and back; limit 2 moves to 1, to 0 and back, then
    // to 2, visiting 2 and then 4 nodes.
    sMultirobotSolver_ID solver;
    solver.setup_Solver(2);
    solver.setup_Instance(sMake_TwoMoveInstance());
    sMultirobotSolution solution;
    sInt_64 executions = sMoveExecutions();
    ASSERT_TRUE(solver.solve_Instance(solution));
    // Limit 1 gives 2 executions and limit 2 gives 4; the last move onto the goal is not undone.
    EXPECT_EQ(6, sMoveExecutions() - executions);
    EXPECT_EQ(6u, solver.m_expansion_Count);

    // IDA*: bound 0 takes 6 moves and undos, bound 1 another 6 up to the goal.
    sMultirobotSolution informed;
    // Bound 0 goes to 1, to 0 and back, to 2 and back, then back to 0. Bound 1 goes to 1, to 0, to
    // 1 and back, back to 1, then to 2, where it stops.
    executions = sMoveExecutions();
    ASSERT_TRUE(sSolve_IDAstar(sMake_TwoMoveInstance(), -1, informed));
    EXPECT_EQ(12, sMoveExecutions() - executions);
}

// Without a limit the solvers must find out for themselves that a larger bound brings nothing new.
// In the second case the robots keep their order on the path, so just three arrangements can be
// reached, yet moves to and fro could go on for ever.
TEST(SolverID, UnboundedSearchesStopWhenDeeperCannotHelp)
{
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
    };
    const Case cases[] = {
        {"nothing can move", sMake_Instance(2, sPath_Edges(2), {0, 1}, {1, 0})},
        // Two robots cannot swap on a path, though they can move about.
        {"goal unreachable", sMake_Instance(3, sPath_Edges(3), {0, 1}, {1, 0})},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        sMultirobotSolution solution;
        EXPECT_FALSE(sSolve_ID(test_case.instance, -1, solution));
        EXPECT_FALSE(sSolve_IDAstar(test_case.instance, -1, solution));
        EXPECT_EQ(0, solution.get_StepCount());
    }
}

} // namespace
} // namespace sMovra
