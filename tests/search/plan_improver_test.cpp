/*
 * Runs the plan improver on multirobot plans and checks that the result is still a strict plan,
 * costs no more than its input and is reported truthfully. Each test builds an instance, gets a
 * starting plan by hand or from the LaCAM solver, and passes it through one helper that sets up
 * the tables and the improver and records the reports. Costs are recounted from the moves
 * themselves, so a wrong figure from the improver shows up as a mismatch.
 */
#include "graph/distance_table.h"
#include "search/plan_improver.h"
#include "search/robot_tables.h"
#include "search/search_fixtures.h"
#include "search/solver_lacam.h"
#include "support/plan_check.h"

#include <csignal>
#include <gtest/gtest.h>
#include <tuple>

namespace sMovra
{
namespace
{

typedef sMultirobotSolution::Move Move;

// The makespan and sum of costs of a plan, counted move by move.
sScheduleCost sMeasure_Plan(const sMultirobotInstance& instance, const sMultirobotSolution& plan)
{
    // Robot ids start at 1, so slot 0 stays 0 and adds nothing to either cost.
    std::vector<sInt_32> arrivals(instance.m_initial_arrangement.get_RobotCount() + 1, 0);
    for (sInt_32 step = 0; step < plan.get_StepCount(); ++step)
    {
        for (const Move& move : plan.m_Steps[step].m_Moves)
        {
            // Later steps overwrite earlier ones, leaving the end of the robot's last move: a last
            // move in step 3 gives 4. Waits before it count, waits after it do not, and a robot
            // that never moves costs 0.
            arrivals[move.m_robot_id] = step + 1;
        }
    }
    sScheduleCost cost;
    for (sInt_32 arrival : arrivals)
    {
        cost.m_makespan = std::max(cost.m_makespan, arrival);
        cost.m_sum_of_Costs += arrival;
    }
    return cost;
}

bool sIs_Better(const sScheduleCost& cost, const sScheduleCost& other)
{
    // Makespan decides first and the sum of costs only breaks ties: (4, 9) betters (5, 6). Equal
    // costs are not better in either direction.
    return std::tie(cost.m_makespan, cost.m_sum_of_Costs) < std::tie(other.m_makespan, other.m_sum_of_Costs);
}

struct ImproverRun
{
    sMultirobotSolution m_plan;
    sScheduleCost m_cost;
    std::vector<sScheduleCost> m_reports;
};

ImproverRun sRun_Improver(const sMultirobotInstance& instance, const sMultirobotSolution& plan,
                          const sDeadline& deadline = sDeadline(), sUInt_64 memory_limit = 0)
{
    sRobotTables tables;
    tables.setup_Tables(instance);
    sPlanImproverOptions options;
    options.m_patience = 500; // enough here, and keeps the sanitizer runs short
    options.m_memory_Limit = memory_limit;
    sPlanImprover improver;
    improver.setup_Improver(tables.m_neighbors, tables.m_goals, tables.m_goal_Rows, options);
    ImproverRun run;
    // The improver works in place on this copy, so the caller's plan stays as it was for
    // comparison.
    run.m_plan = plan;
    run.m_cost = improver.improve_Plan(tables.m_starts, run.m_plan, sMeasure_Plan(instance, plan), deadline,
                                       [&run](const sScheduleCost& cost) { run.m_reports.push_back(cost); });
    return run;
}

sMultirobotSolution sFirst_Plan(const sMultirobotInstance& instance)
{
    sMultirobotSolver_LaCAM solver;
    solver.setup_Solver(sLaCAMOptions());
    solver.setup_Instance(instance);
    sMultirobotSolution plan;
    // ASSERT_TRUE would not compile here, as it returns without a value; after a failure the plan
    // is still returned.
    EXPECT_TRUE(solver.solve_Instance(plan));
    return plan;
}

TEST(PlanImprover, NeedlessWaitsAndDetoursDisappear)
{
    // On the 5x5 grid robot 1 goes 0 -> 4 around a detour, robot 2 waits
    // three steps before going 20 -> 24: alone they need 4 steps each.
    sMultirobotInstance instance = sMake_Instance(25, sGrid_Edges(5, 5), {0, 20}, {4, 24});
    sMultirobotSolution plan;
    // Down from 0 to 5, along the second row to 9, then up to 4: 6 moves where the top row needs
    // 4.
    const sInt_32 detour[] = {0, 5, 6, 7, 8, 9, 4};
    for (sInt_32 step = 0; step + 1 < 7; ++step)
    {
        plan.add_Move(step, Move(1, detour[step], detour[step + 1]));
    }
    for (sInt_32 step = 3; step < 7; ++step)
    {
        // Step 3 moves 20 -> 21 and step 6 moves 23 -> 24, so the plan given costs 7 steps and a
        // sum of 6 + 7 = 13.
        plan.add_Move(step, Move(2, 20 + step - 3, 21 + step - 3));
    }
    ASSERT_TRUE(sIs_StrictPlan(instance, plan));

    ImproverRun run = sRun_Improver(instance, plan);
    EXPECT_TRUE(sIs_StrictPlan(instance, run.m_plan));
    EXPECT_EQ(4, run.m_cost.m_makespan);
    EXPECT_EQ(8, run.m_cost.m_sum_of_Costs);
    EXPECT_EQ(4, run.m_plan.get_StepCount());
}

TEST(PlanImprover, ImprovedPlansStayStrictAndNeverGetWorse)
{
    struct Case
    {
        sInt_32 width, height, robots;
        sUInt_32 seed;
    };
    const Case cases[] = {{4, 4, 10, 1}, {6, 6, 20, 2}, {8, 8, 30, 3}, {8, 8, 40, 4}, {12, 12, 60, 5}};
    // A single case may come back unchanged, but an improver that never betters anything must fail
    // the test.
    sInt_32 improved_count = 0;
    for (const Case& test_case : cases)
    {
        sMultirobotInstance instance =
            sMake_RandomGridInstance(test_case.width, test_case.height, test_case.robots, test_case.seed);
        SCOPED_TRACE(std::to_string(test_case.robots) + " robots, seed " + std::to_string(test_case.seed));
        sMultirobotSolution first = sFirst_Plan(instance);
        sScheduleCost first_Cost = sMeasure_Plan(instance, first);

        ImproverRun run = sRun_Improver(instance, first);
        EXPECT_TRUE(sIs_StrictPlan(instance, run.m_plan));
        sScheduleCost measured = sMeasure_Plan(instance, run.m_plan);
        EXPECT_EQ(measured.m_makespan, run.m_cost.m_makespan);
        EXPECT_EQ(measured.m_sum_of_Costs, run.m_cost.m_sum_of_Costs);
        // Equal cost passes; only a worse plan fails.
        EXPECT_FALSE(sIs_Better(first_Cost, measured));
        // Each report betters the one before, the last one is the plan returned.
        sScheduleCost previous = first_Cost;
        for (const sScheduleCost& report : run.m_reports)
        {
            EXPECT_TRUE(sIs_Better(report, previous));
            previous = report;
        }
        // An unimproved plan may bring no report, and back() on an empty vector is undefined.
        if (!run.m_reports.empty())
        {
            EXPECT_EQ(run.m_reports.back().m_makespan, measured.m_makespan);
            EXPECT_EQ(run.m_reports.back().m_sum_of_Costs, measured.m_sum_of_Costs);
        }
        improved_count += sIs_Better(measured, first_Cost) ? 1 : 0;
    }
    EXPECT_GT(improved_count, 0);
}

TEST(PlanImprover, StopsAtOnceWhenTheDeadlineHasPassedAnInterruptCameOrItsTablesAreTooLarge)
{
    sMultirobotInstance instance = sMake_RandomGridInstance(8, 8, 30, 3);
    sMultirobotSolution first = sFirst_Plan(instance);
    enum class Stop { DEADLINE, INTERRUPT, MEMORY };
    for (Stop stop : {Stop::DEADLINE, Stop::INTERRUPT, Stop::MEMORY})
    {
        SCOPED_TRACE(static_cast<int>(stop));
        if (stop == Stop::INTERRUPT)
        {
            sRequest_Interrupt(SIGINT);
        }
        // Each pass sets one cause alone and leaves the other arguments at values with which the
        // other tests run.
        ImproverRun run = sRun_Improver(instance, first, stop == Stop::DEADLINE ? sDeadline::after(0.0) : sDeadline(),
                                        stop == Stop::MEMORY ? 1 : 0);
        // Cleared on every pass, so that the request cannot carry over into the memory case or a
        // later test.
        sClear_Interrupt();
        EXPECT_TRUE(run.m_reports.empty());
        // Move count and sum of costs stand in for comparing the plans move by move.
        EXPECT_EQ(first.get_MoveCount(), run.m_plan.get_MoveCount());
        EXPECT_EQ(sMeasure_Plan(instance, first).m_sum_of_Costs, run.m_cost.m_sum_of_Costs);
    }
}

} // namespace
} // namespace sMovra
