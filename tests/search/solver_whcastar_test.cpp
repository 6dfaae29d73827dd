/*
 * Checks the WHCA* solver, which plans a limited window of steps, executes the first half of it
 * and plans again from where the robots then stand. sRun_WHCAstar records the plan, the printed
 * output and the arrangement reached, so a run that ends unsolved can still be checked as a valid
 * prefix. The tests cover window sizes, the order in which robots are planned and the step counter
 * in the global phase statistics.
 */
#include "foundation/phase_statistics.h"
#include "search/search_fixtures.h"
#include "search/solver_whcastar.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

struct WHCAstarRun
{
    bool solved = false;
    sMultirobotSolution solution;
    sRobotArrangement reached; // where the executed windows left the robots
    std::string printed;
};

WHCAstarRun sRun_WHCAstar(const sMultirobotInstance& instance, sAstarHeuristic& heuristic,
                          sInt_32 window_size, sInt_32 max_iterations)
{
    WHCAstarRun run;
    sMultirobotSolver_WHCAstar solver;
    solver.setup_Solver(&heuristic, window_size, max_iterations);
    solver.setup_Instance(instance);
    // Remembered so that the check after solving can tell whether the solver left every phase it
    // entered; one left open would collect the counts of later tests.
    const sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    run.printed = sCapture_Stdout([&] { run.solved = solver.solve_Instance(run.solution); });
    EXPECT_EQ(phase, s_GlobalPhaseStatistics.get_CurrentPhase()) << "the solver's phase was not left";
    // The solver advances the initial arrangement of its own instance with each executed window.
    // The caller's instance keeps the real start, which the prefix check needs.
    run.reached = solver.m_instance.m_initial_arrangement;
    return run;
}

// The executed prefix is executable and brings the robots where the solver says they are.
::testing::AssertionResult sIs_ExecutablePrefix(const sMultirobotInstance& instance, const WHCAstarRun& run)
{
    // Makes the reached arrangement the goal, so the ordinary plan check also verifies that the
    // moves lead exactly there.
    return sIs_ExecutablePlan(
        sMultirobotInstance(instance.m_environment, instance.m_initial_arrangement, run.reached),
        run.solution);
}

TEST(SolverWHCAstar, NoWindowsOrEmptyWindowsFailAtOnce)
{
    // Robot 1 on its goal could be planned; robot 1 off its goal too.
    const sMultirobotInstance instances[] = {sMake_Instance(3, sPath_Edges(3), {0}, {0}),
                                             sMake_Instance(3, sPath_Edges(3), {0}, {2})};
    // Pairs of window size and number of windows; in each pair one of the two is zero or negative.
    const sInt_32 settings[][2] = {{4, 0}, {4, -1}, {0, 5}, {-1, 5}, {-4, 5}};
    for (const sMultirobotInstance& instance : instances)
    {
        for (const auto& setting : settings)
        {
            SCOPED_TRACE(testing::Message() << "window " << setting[0] << ", windows " << setting[1]);
            sAstarHeuristic_Distance distance;
            WHCAstarRun run = sRun_WHCAstar(instance, distance, setting[0], setting[1]);

            EXPECT_FALSE(run.solved);
            EXPECT_EQ(0, run.solution.get_StepCount());
            EXPECT_EQ(instance.m_initial_arrangement.m_robot_Locations, run.reached.m_robot_Locations);
            EXPECT_EQ("", run.printed);
        }
    }
}

TEST(SolverWHCAstar, EachWindowExecutesHalfOfItself)
{
    // One robot walks 0 -> 9; the distance heuristic keeps it walking straight.
    sMultirobotInstance instance = sMake_Instance(10, sPath_Edges(10), {0}, {9});
    // Half of 4 and half of 5, rounded down, are both 2, so the two sizes give the same result. On
    // this path the robot's vertex equals the steps walked: three windows bring it to 6, still
    // short of 9.
    for (sInt_32 window_size : {4, 5})
    {
        for (sInt_32 max_iterations : {1, 3})
        {
            SCOPED_TRACE(testing::Message() << "window " << window_size << ", windows " << max_iterations);
            sAstarHeuristic_Distance distance;
            WHCAstarRun run = sRun_WHCAstar(instance, distance, window_size, max_iterations);

            EXPECT_FALSE(run.solved);
            EXPECT_TRUE(sIs_ExecutablePrefix(instance, run));
            EXPECT_EQ(2 * max_iterations, run.solution.get_StepCount());
            EXPECT_EQ(2 * max_iterations, run.reached.get_RobotLocation(1));
        }
    }
    sAstarHeuristic_Distance distance;
    WHCAstarRun run = sRun_WHCAstar(instance, distance, 4, 10);
    EXPECT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    // Four windows of two steps bring the robot to 8, and the last one adds a single move, not an
    // idle second step.
    EXPECT_EQ(9, run.solution.get_StepCount());
}

TEST(SolverWHCAstar, WindowOfOneStepExecutesNothing)
{
    sAstarHeuristic_Trivial trivial;
    // Half of one step rounds down to none, so three windows leave the robot where it started.
    WHCAstarRun away = sRun_WHCAstar(sMake_Instance(3, sPath_Edges(3), {0}, {2}), trivial, 1, 3);
    EXPECT_FALSE(away.solved);
    EXPECT_EQ(0, away.solution.get_StepCount());

    // On its goal and able to leave: the first window is planned, nothing executed.
    WHCAstarRun home = sRun_WHCAstar(sMake_Instance(3, sPath_Edges(3), {0}, {0}), trivial, 1, 3);
    EXPECT_TRUE(home.solved);
    EXPECT_EQ(0, home.solution.get_StepCount());
}

TEST(SolverWHCAstar, SolvedStartIsLeftInStepZero)
{
    sMultirobotInstance instance = sMake_Instance(3, sPath_Edges(3), {0}, {0});
    sAstarHeuristic_Trivial trivial;
    WHCAstarRun run = sRun_WHCAstar(instance, trivial, 4, 3);

    EXPECT_TRUE(run.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
    // A window of 4 executes two steps, just enough to step off the goal and return to it.
    ASSERT_EQ(2, run.solution.get_StepCount());
    EXPECT_EQ("1:0->1", sDescribe_Step(run.solution, 0));
    EXPECT_EQ("1:1->0", sDescribe_Step(run.solution, 1));

    // A robot that cannot leave its vertex in step 0 makes the window fail.
    sMultirobotInstance stuck = sMake_Instance(2, sPath_Edges(2), {0, 1}, {0, 1});
    EXPECT_FALSE(sRun_WHCAstar(stuck, trivial, 4, 3).solved);
}

TEST(SolverWHCAstar, NearestRobotIsPlannedFirst)
{
    // Robot 1 is 4 hops from its goal on 0-1-2-3-4, robot 2 two hops on 5-6-7.
    sMultirobotInstance instance =
        sMake_Instance(8, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}}, {0, 5}, {4, 7});
    sAstarHeuristic_Distance distance;
    sAstarHeuristic_Trivial trivial;

    WHCAstarRun by_estimate = sRun_WHCAstar(instance, distance, 2, 10);
    ASSERT_TRUE(by_estimate.solved);
    EXPECT_TRUE(sIs_ExecutablePlan(instance, by_estimate.solution));
    // The two paths are separate, so the robots cannot hinder each other and the order within the
    // step shows the planning order. A window of 2 executes one step, so robot 1 needs four of the
    // ten windows.
    EXPECT_EQ("2:5->6 1:0->1", sDescribe_Step(by_estimate.solution, 0));

    // Equal estimates keep the robots' numbers in order.
    WHCAstarRun by_number = sRun_WHCAstar(instance, trivial, 2, 1);
    // A single window does not bring either robot home, so success is not expected here; the step
    // only has to exist before it is described.
    ASSERT_GE(by_number.solution.get_StepCount(), 1);
    EXPECT_EQ("1:0->1 2:5->6", sDescribe_Step(by_number.solution, 0));
}

TEST(SolverWHCAstar, CountsSearchStepsInItsPhase)
{
    // Entering and leaving the phase by name gives access to its record. The solver's later run
    // counts into the same record, which may already hold steps from other tests, so only the
    // difference is compared.
    s_GlobalPhaseStatistics.enter_Phase("WHCA*_solving");
    sPhaseStatistics::Phase* phase = s_GlobalPhaseStatistics.get_CurrentPhase();
    s_GlobalPhaseStatistics.leave_Phase();
    sInt_64 steps = phase->m_search_Steps;

    // One search started, one neighbour examined, one waiting check; then the
    // state at step 1 completes the window.
    sAstarHeuristic_Trivial trivial;
    sRun_WHCAstar(sMake_Instance(2, sPath_Edges(2), {0}, {1}), trivial, 1, 1);
    EXPECT_EQ(3, phase->m_search_Steps - steps);
}

TEST(SolverWHCAstar, PlansOnRandomGridsAreExecutable)
{
    sAstarHeuristic_Distance distance;
    sInt_32 solved_count = 0;
    for (sUInt_32 seed = 1; seed <= 8; ++seed)
    {
        SCOPED_TRACE(seed);
        sMultirobotInstance instance = sMake_RandomGridInstance(8, 8, 12, seed);
        // Each window of 8 executes up to four steps, so 30 windows allow at most 120. An unsolved
        // run is still checked for a valid prefix.
        WHCAstarRun run = sRun_WHCAstar(instance, distance, 8, 30);
        EXPECT_TRUE(sIs_ExecutablePrefix(instance, run));
        if (run.solved)
        {
            EXPECT_TRUE(sIs_ExecutablePlan(instance, run.solution));
            ++solved_count;
        }
    }
    // Makes sure the check against the real goals ran at least once.
    EXPECT_GT(solved_count, 0);
}

} // namespace
} // namespace sMovra
