#include "graph/distance_table.h"
#include "improve/plan_paths.h"
#include "multirobot/plan_cost.h"
#include "search/prioritized_planner.h"
#include "search/robot_tables.h"
#include "search/search_fixtures.h"
#include "search/solver_lacam.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

struct PlannerRun
{
    bool m_found = false;
    sMultirobotSolution m_plan;
    sScheduleCost m_cost;
    sInt_32 m_largest_Distance = 0;
    sInt_64 m_distance_Sum = 0;
};

// Prioritized plans under `bound` steps (sum of costs bound too) for at most
// `attempts` orders; by default no share of robots in conflict ends planning.
PlannerRun sRun_Planner(const sMultirobotInstance& instance, sScheduleCost bound, sInt_32 attempts,
                        sUInt_64 seed = 0, double crowded_share = 1.0)
{
    sRobotTables tables;
    tables.setup_Tables(instance);
    PlannerRun run;
    run.m_largest_Distance = tables.calc_LargestDistance();
    run.m_distance_Sum = tables.calc_DistanceSum();
    sPrioritizedOptions options;
    options.m_seed = seed;
    options.m_attempt_Limit = attempts;
    options.m_crowded_Share = crowded_share;
    sPrioritizedPlanner planner;
    planner.setup_Planner(tables.m_neighbors, tables.m_starts, tables.m_goals, tables.m_goal_Rows, options);
    run.m_cost = bound;
    run.m_found = planner.plan_Robots(sDeadline(), run.m_plan, run.m_cost);
    return run;
}

sScheduleCost sMeasure(const sMultirobotSolution& plan)
{
    sScheduleCost cost;
    cost.m_makespan = plan.get_StepCount();
    cost.m_sum_of_Costs = sCalc_SumOfCosts(plan);
    return cost;
}

TEST(PrioritizedPlanner, PlansKeepTheVacancyRuleAndReachTheGoals)
{
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
        bool m_optimal; // small enough for the reference search, and the planner finds the least makespan
    };
    const Case cases[] = {
        {"crossing on a 3x3 grid", sMake_Instance(9, sGrid_Edges(3, 3), {3, 1}, {5, 7}), true},
        {"one robot on a path", sMake_Instance(6, sPath_Edges(6), {0}, {5}), true},
        {"robots already on their goals", sMake_Instance(4, sPath_Edges(4), {0, 3}, {0, 3}), true},
        {"crowded 5x5 grid", sMake_RandomGridInstance(5, 5, 12, 7), false},
        {"half full 8x8 grid", sMake_RandomGridInstance(8, 8, 32, 3), false},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        PlannerRun run = sRun_Planner(test_case.instance, sScheduleCost{200, 1 << 30}, 5);
        ASSERT_TRUE(run.m_found);
        EXPECT_TRUE(sIs_StrictPlan(test_case.instance, run.m_plan));
        const sScheduleCost measured = sMeasure(run.m_plan);
        EXPECT_EQ(measured.m_makespan, run.m_cost.m_makespan);
        EXPECT_EQ(measured.m_sum_of_Costs, run.m_cost.m_sum_of_Costs);
        if (test_case.m_optimal)
        {
            EXPECT_EQ(sCount_LeastMakespan(test_case.instance), run.m_cost.m_makespan);
        }
    }
}

TEST(PrioritizedPlanner, FailsCleanlyWhereNoPlanFitsTheBound)
{
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
        sScheduleCost bound;
        double crowded_Share;
    };
    const Case cases[] = {
        // Two robots swapping in a corridor: no plan exists in this model.
        {"corridor swap", sMake_Instance(4, sPath_Edges(4), {0, 3}, {3, 0}), {50, 1 << 30}, 1.0},
        // A plan exists (4 steps) but not within 3.
        {"bound below the distance", sMake_Instance(5, sPath_Edges(5), {0}, {4}), {3, 1 << 30}, 1.0},
        // Nothing better than an optimal plan given as the bound: one robot
        // crosses first, the other waits for it, 4 steps and a cost of 6.
        {"optimal plan given", sMake_Instance(9, sGrid_Edges(3, 3), {3, 1}, {5, 7}), {4, 6}, 1.0},
        // Planned above with repairs; robots in conflict after the first pass end it here.
        {"crowded, no conflict allowed", sMake_RandomGridInstance(5, 5, 12, 7), {200, 1 << 30}, 0.0},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        PlannerRun run = sRun_Planner(test_case.instance, test_case.bound, 3, 0, test_case.crowded_Share);
        EXPECT_FALSE(run.m_found);
        EXPECT_EQ(test_case.bound.m_makespan, run.m_cost.m_makespan);
        EXPECT_EQ(test_case.bound.m_sum_of_Costs, run.m_cost.m_sum_of_Costs);
        EXPECT_EQ(0, run.m_plan.get_StepCount());
    }
}

TEST(PrioritizedPlanner, RandomPlansBetterTheConfigurationPlannersWithinTheDistanceBounds)
{
    // The configuration planner's plan is the bound to better: a plan found
    // keeps the rule, is better than it and no better than the distances allow.
    sInt_32 found_Count = 0;
    for (sUInt_32 seed = 1; seed <= 24; ++seed)
    {
        const sInt_32 side = 6 + sInt_32(seed % 4) * 2;
        sMultirobotInstance instance = sMake_RandomGridInstance(side, side, side * side / 4, seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        sMultirobotSolver_LaCAM lacam;
        lacam.setup_Solver(sLaCAMOptions());
        lacam.setup_Instance(instance);
        sMultirobotSolution first;
        ASSERT_TRUE(lacam.solve_Instance(first));
        const sScheduleCost first_Cost = sMeasure(first);

        PlannerRun run = sRun_Planner(instance, first_Cost, 4, seed);
        if (!run.m_found)
        {
            continue;
        }
        ++found_Count;
        EXPECT_TRUE(sIs_StrictPlan(instance, run.m_plan));
        const sScheduleCost measured = sMeasure(run.m_plan);
        EXPECT_EQ(measured.m_makespan, run.m_cost.m_makespan);
        EXPECT_EQ(measured.m_sum_of_Costs, run.m_cost.m_sum_of_Costs);
        EXPECT_TRUE(sIs_Better(measured, first_Cost));
        EXPECT_GE(measured.m_makespan, run.m_largest_Distance);
        EXPECT_GE(measured.m_sum_of_Costs, run.m_distance_Sum);
    }
    // The configuration planner's plans on a quarter full grid are often not the best
    // (7 of these 24; 13 before its start order and ties by room).
    EXPECT_GE(found_Count, 6);
}

} // namespace
} // namespace sMovra
