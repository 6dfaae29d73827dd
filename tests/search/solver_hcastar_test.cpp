/*
 * Runs the HCA* solver on small hand-built graphs and random grids, checking the returned plan
 * and, where order matters, the printed trace. Robots are planned one after another, so a later
 * robot must fit round the vertices and steps that earlier ones reserved. sRun_HCAstar builds a
 * solver, hands it the heuristic and then the instance, and collects result, output and expansion
 * count; the reservation table test drives the solver itself to look at the table before and after
 * the search.
 */
#include "search/search_fixtures.h"
#include "search/solver_hcastar.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

struct HCAstarRun
{
    bool solved = false;
    sMultirobotSolution solution;
    std::string trace;
    sUInt_64 expansions = 0;
};

// The solver is local, so no reservation carries over between runs. It is given the heuristic's
// address, so the caller's heuristic must live through the call.
HCAstarRun sRun_HCAstar(const sMultirobotInstance& instance, sAstarHeuristic& heuristic)
{
    HCAstarRun run;
    sMultirobotSolver_HCAstar solver;
    solver.setup_Solver(&heuristic);
    solver.setup_Instance(instance);
    run.trace = sCapture_Stdout([&] { run.solved = solver.solve_Instance(run.solution); });
    run.expansions = solver.m_expansion_Count;
    return run;
}

HCAstarRun sRun_HCAstar(const sMultirobotInstance& instance)
{
    sAstarHeuristic_Trivial trivial;
    return sRun_HCAstar(instance, trivial);
}

TEST(SolverHCAstar, SingleRobotTraceAlongAPath)
{
    sMultirobotInstance instance = sMake_Instance(4, sPath_Edges(4), {0}, {3});
    HCAstarRun run = sRun_HCAstar(instance);

    ASSERT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    // States print as step,vertex and path entries as vertex-step. The goal state 3,3 ends the
    // search without an Expanding line, so the four lines match the four expansions counted below.
    EXPECT_EQ("Expanding state:0,0\n"
              "Expanding state:1,1\n"
              "Expanding state:2,0\n"
              "Expanding state:2,2\n"
              "0-0\n"
              "1-1\n"
              "2-2\n"
              "3-3\n"
              "Reservation table size:4\n",
              run.trace);
    EXPECT_EQ(4u, run.expansions);
    ASSERT_EQ(3, run.solution.get_StepCount());
    EXPECT_EQ("1:0->1", sDescribe_Step(run.solution, 0));
    EXPECT_EQ("1:2->3", sDescribe_Step(run.solution, 2));
}

TEST(SolverHCAstar, RobotsInNumberOrderMoveInParallelAndWaitOffThePlan)
{
    // 0 - 1 - 2 with the branch 1 - 3 - 4: robot 2 waits on 3 while robot 1 crosses 1.
    sMultirobotInstance instance = sMake_Instance(5, {{0, 1}, {1, 2}, {1, 3}, {3, 4}}, {0, 4}, {2, 0});
    HCAstarRun run = sRun_HCAstar(instance);

    ASSERT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    // Robot 1 leaves 1 in step 1, yet robot 2 does not follow at once: state 2,1 is not expanded
    // and robot 2 stays on 3 for steps 1 and 2. The first table size is 4 because robot 2's start
    // is reserved beside robot 1's three entries; robot 2 then adds four entries to its start,
    // giving 8.
    EXPECT_EQ("Expanding state:0,0\n"
              "Expanding state:1,1\n"
              "0-0\n"
              "1-1\n"
              "2-2\n"
              "Reservation table size:4\n"
              "Expanding state:0,4\n"
              "Expanding state:1,3\n"
              "Expanding state:2,4\n"
              "Expanding state:2,3\n"
              "Expanding state:3,3\n"
              "Expanding state:3,4\n"
              "Expanding state:3,1\n"
              "4-0\n"
              "Waiting...\n"
              "3-1\n"
              "3-2\n"
              "1-3\n"
              "0-4\n"
              "Reservation table size:8\n",
              run.trace);
    ASSERT_EQ(4, run.solution.get_StepCount());
    EXPECT_EQ("1:0->1 2:4->3", sDescribe_Step(run.solution, 0));
    EXPECT_EQ("1:1->2", sDescribe_Step(run.solution, 1));
    EXPECT_EQ("2:3->1", sDescribe_Step(run.solution, 2));
    EXPECT_EQ("2:1->0", sDescribe_Step(run.solution, 3));
}

// Standing on the goal at step 0 does not end the search. The robot has to move off and come back,
// here 0-1-0 with one table entry for each of steps 0, 1 and 2.
TEST(SolverHCAstar, RobotOnItsGoalLeavesAndReturns)
{
    sMultirobotInstance instance = sMake_Instance(2, sPath_Edges(2), {0}, {0});
    HCAstarRun run = sRun_HCAstar(instance);

    ASSERT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    EXPECT_EQ(2, run.solution.get_MoveCount());
    EXPECT_EQ("Expanding state:0,0\nExpanding state:1,1\n0-0\n1-1\n0-2\nReservation table size:3\n",
              run.trace);
}

TEST(SolverHCAstar, RobotThatCannotLeaveAtStepZeroIsNotSolved)
{
    // Robot 1's only neighbour is robot 2's start, and nobody waits at step 0.
    sMultirobotInstance instance = sMake_Instance(2, sPath_Edges(2), {0, 1}, {0, 1});
    HCAstarRun run = sRun_HCAstar(instance);

    EXPECT_FALSE(run.solved);
    // The run ends with the first robot that fails, so no search is started for robot 2.
    EXPECT_EQ("Expanding state:0,0\nRobot 1 not solved\n", run.trace);
    EXPECT_EQ(0, run.solution.get_StepCount());
}

TEST(SolverHCAstar, LaterRobotDetoursAroundAnEarlierRobotsGoal)
{
    // Robot 1 steps from 8 onto its goal 2, on robot 2's short way 0-1-2-3; the
    // way round is 0-4-5-6-7-3. Reserving the goal for its arrival step only
    // let robot 2 pass through robot 1.
    sMultirobotInstance instance = sMake_Instance(
        9, {{0, 1}, {1, 2}, {2, 3}, {0, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 3}, {8, 2}}, {8, 0}, {2, 3});
    HCAstarRun run = sRun_HCAstar(instance);

    ASSERT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    // Robot 1 holds 2 from step 1 on, so robot 2 takes the five edges of the way round instead of
    // the three of the short way.
    ASSERT_EQ(5, run.solution.get_StepCount());
    EXPECT_EQ("1:8->2 2:0->4", sDescribe_Step(run.solution, 0));
    EXPECT_EQ("2:7->3", sDescribe_Step(run.solution, 4));
}

TEST(SolverHCAstar, RobotRestingOnAnEarlierRobotsWayWaitsForItToPass)
{
    // Robot 1 walks 0-1-2-3-4 and crosses 3 at step 3. Robot 2 could step from
    // 5 onto its goal 3 at once, but resting there would block robot 1.
    sMultirobotInstance instance =
        sMake_Instance(6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 5}}, {0, 5}, {4, 3});
    HCAstarRun run = sRun_HCAstar(instance);

    ASSERT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    // Vertex 5 leads only to 3 and step 0 admits no wait, so robot 2 must step onto 3, clear it
    // before robot 1 comes through, and return afterwards.
    EXPECT_GE(run.solution.get_StepCount(), 5);
}

TEST(SolverHCAstar, MoveLeavingAVertexComesBeforeTheMoveEnteringIt)
{
    // Robot 1 enters 2 in step 1 just as robot 2, planned later, leaves it.
    sMultirobotInstance instance = sMake_Instance(5, {{0, 1}, {1, 2}, {2, 3}, {2, 4}}, {0, 3}, {2, 4});
    HCAstarRun run = sRun_HCAstar(instance);

    ASSERT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    EXPECT_EQ("1:0->1 2:3->2", sDescribe_Step(run.solution, 0));
    // Robot 2 is listed first because its move frees the vertex that robot 1 enters. In step 0
    // neither move depends on the other, and the robots' numbers give the order.
    EXPECT_EQ("2:2->4 1:1->2", sDescribe_Step(run.solution, 1));
}

TEST(SolverHCAstar, UnreachableGoalEndsTheRobotsSearch)
{
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
        const char* failure;
        // Moves still in the solution after the failure: robot 1's 4->2 is kept when robot 2
        // fails, hence 1 in the second case.
        sInt_32 moves_kept;
    };
    const Case cases[] = {
        // Vertex 3 lies in no component with the path 0 - 1 - 2.
        {"goal in another component", sMake_Instance(4, sPath_Edges(3), {0}, {3}), "Robot 1 not solved\n", 0},
        // Robot 1 rests on 2 from step 1 on, and the path 0-1-2-3 has no way round.
        {"goal behind a resting robot", sMake_Instance(5, {{0, 1}, {1, 2}, {2, 3}, {4, 2}}, {4, 0}, {2, 3}),
         "Robot 2 not solved\n", 1},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        HCAstarRun run = sRun_HCAstar(test_case.instance);

        EXPECT_FALSE(run.solved);
        // Guards the subtraction below: with a trace shorter than the message the unsigned
        // difference would wrap and substr would throw. Only the end is compared, as expansion
        // lines come before it.
        ASSERT_GE(run.trace.size(), strlen(test_case.failure));
        EXPECT_EQ(test_case.failure, run.trace.substr(run.trace.size() - strlen(test_case.failure)));
        EXPECT_EQ(test_case.moves_kept, run.solution.get_MoveCount());
    }
}

TEST(SolverHCAstar, PlansOnRandomGridsAreExecutable)
{
    sAstarHeuristic_Distance distance;
    for (sUInt_32 seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE(seed);
        sMultirobotInstance instance = sMake_RandomGridInstance(8, 8, 12, seed);
        HCAstarRun run = sRun_HCAstar(instance, distance);
        // Planning robots one at a time can fail on an instance that has a solution, so an
        // unsolved seed is passed over.
        if (run.solved)
        {
            EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
        }
    }
}

TEST(SolverHCAstar, ReservationTablePrintsOneLinePerStep)
{
    sMultirobotInstance instance = sMake_Instance(4, sPath_Edges(4), {0, 3}, {1, 2});
    sAstarHeuristic_Trivial trivial;
    sMultirobotSolver_HCAstar solver;
    solver.setup_Solver(&trivial);
    solver.setup_Instance(instance);

    // Setting up the instance already reserves the starts for step 0, before any search.
    EXPECT_EQ("Reservation table [\n    (0,0) (0,3) \n]\n",
              sCapture_Stdout([&] { solver.to_Screen(solver.m_reservation_Table, ""); }));
    sMultirobotSolution solution;
    sCapture_Stdout([&] { ASSERT_TRUE(solver.solve_Instance(solution)); });
    // Both robots arrive after one move, which adds the single line for step 1. The second
    // argument is put in front of each printed line.
    EXPECT_EQ("  Reservation table [\n      (0,0) (0,3) \n      (1,1) (1,2) \n  ]\n",
              sCapture_Stdout([&] { solver.to_Screen(solver.m_reservation_Table, "  "); }));
}

} // namespace
} // namespace sMovra
