#include "improve/refinement.h"

#include "foundation/progress.h"
#include "multirobot/plan_cost.h"

#include "graph/grid_graph.h"
#include "improve/lower_bound_prover.h"
#include "improve/neighbourhood_improver.h"
#include "multirobot/robot_distances.h"
#include "search/solver_lacam.h"
#include "support/encoding_cases.h"
#include "support/multirobot_fixtures.h"
#include "support/plan_check.h"
#include "support/random_instances.h"

#include <gtest/gtest.h>

#include <string>

namespace sMovra
{
namespace
{

sMultirobotInstance sMake_Crowd(sInt_32 side, sInt_32 robots, sUInt_64 seed)
{
    return test::sMake_Crowd(side, 0.15, robots, seed);
}

// On crowded grids the planner's first plan leaves room: a neighbourhood
// betters it in the objective's order (cost first, the sum of costs falls
// even where the makespan grows), and the plan it leaves keeps the vacancy rule.
TEST(NeighbourhoodImproverTest, BettersACrowdedPlanInTheObjectivesOrderAndKeepsTheRules)
{
    for (sCostObjective objective : {sCostObjective::MAKESPAN, sCostObjective::SUM_OF_COSTS})
    {
        SCOPED_TRACE(sName_Of(objective));
        for (sUInt_64 seed : {1u, 2u, 3u})
        {
            const sMultirobotInstance instance = sMake_Crowd(7, 18, seed);
            sMultirobotSolver_LaCAM planner;
            planner.setup_Solver(sLaCAMOptions());
            planner.setup_Instance(instance);
            sMultirobotSolution plan;
            ASSERT_TRUE(planner.solve_Instance(plan));
            std::vector<sInt_32> starts;
            sDistanceTable table;
            table.setup_Graph(instance.m_environment);
            std::vector<const sInt_32*> rows;
            for (sInt_32 robot_id = 1; robot_id <= instance.m_initial_arrangement.get_RobotCount(); ++robot_id)
            {
                starts.push_back(instance.m_initial_arrangement.get_RobotLocation(robot_id));
                rows.push_back(table[instance.m_goal_arrangement.get_RobotLocation(robot_id)].data());
            }
            sNeighborTable neighbors;
            neighbors.build_Table(instance.m_environment);
            sNeighbourhoodOptions options;
            options.m_seed = seed;
            options.m_objective = objective;
            sNeighbourhoodImprover improver(instance, neighbors, rows, options);
            sPlanPaths paths(starts, plan);
            const sScheduleCost first = paths.get_Cost();
            sInt_32 changes = 0;
            for (int attempt = 0; attempt < 6 && changes < 2; ++attempt)
            {
                sNeighbourhoodChange change;
                if (improver.find_Change(paths, sDeadline(), change))
                {
                    const sScheduleCost before = paths.get_Cost();
                    for (size_t k = 0; k < change.m_robots.size(); ++k)
                    {
                        paths.replace_Window(change.m_robots[k], change.m_first_Step, change.m_walks[k]);
                    }
                    EXPECT_TRUE(sIs_Better(paths.get_Cost(), before, objective));
                    EXPECT_EQ(change.m_cost.m_makespan, paths.get_Cost().m_makespan);
                    EXPECT_EQ(change.m_cost.m_sum_of_Costs, paths.get_Cost().m_sum_of_Costs);
                    ASSERT_TRUE(sIs_StrictPlan(instance, paths.make_Plan())) << "seed " << seed;
                    ++changes;
                }
            }
            EXPECT_GT(changes, 0) << "seed " << seed;
            EXPECT_TRUE(sIs_Better(paths.get_Cost(), first, objective)) << "seed " << seed;
        }
    }
}

// Refinement by objective on small instances, crowded or not: no plan it
// reports (a better one, or the best with a raised bound) is worse in the
// objective's order than the one before, starting from the planner's; its
// plan is strict, and its sum of costs never exceeds the start's with soc
// (nor its makespan otherwise).
TEST(RefinementTest, BettersPlansInTheObjectivesOrderFromThePlannersStart)
{
    std::vector<sMultirobotInstance> instances = {sMake_Crowd(6, 12, 4), sMake_Crowd(7, 18, 2)};
    test::sInstanceMaker maker(5);
    while (instances.size() < 5)
    {
        const test::sRandomInstance random = maker.make_Grid(&test::sFor_ParallelSuccessors);
        instances.push_back(test::sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial,
                                                 random.m_goal));
    }
    for (sCostObjective objective :
         {sCostObjective::MAKESPAN, sCostObjective::SUM_OF_COSTS, sCostObjective::MAKESPAN_THEN_SUM_OF_COSTS})
    {
        SCOPED_TRACE(sName_Of(objective));
        for (size_t k = 0; k < instances.size(); ++k)
        {
            SCOPED_TRACE("instance " + std::to_string(k));
            sScheduleCost start, previous;
            bool refined = false;
            sSet_ProgressHook(
                [&](const sProgressReport& report)
                {
                    if (!report.m_is_Event || report.m_best_Makespan < 0)
                    {
                        return;
                    }
                    const sScheduleCost cost{sInt_32(report.m_best_Makespan), report.m_best_Cost};
                    if (report.m_stage == "refine")
                    {
                        EXPECT_FALSE(sIs_Better(refined ? previous : start, cost, objective));
                        refined = true;
                        previous = cost;
                    }
                    else
                    {
                        start = cost; // the planner's plans, the last one refinement's start
                    }
                });
            sMultirobotSolver_Refining solver;
            sRefinementOptions options;
            options.m_objective = objective;
            options.m_neighbourhood_Patience = 10;
            options.m_prover_Patience = 1.0;
            solver.setup_Solver(options);
            solver.setup_Instance(instances[k]);
            // A bound on the run only, as the planner's own refinement would
            // otherwise search a crowd's configurations to the end.
            solver.set_Limits(sSearchLimits{sDeadline::after(1.0), 0});
            sMultirobotSolution plan;
            const bool solved = solver.solve_Instance(plan);
            sSet_ProgressHook(sProgressHook());
            ASSERT_TRUE(solved);
            EXPECT_TRUE(sIs_StrictPlan(instances[k], plan));
            const sScheduleCost end = solver.get_PlanCost();
            EXPECT_EQ(end.m_sum_of_Costs, sCalc_SumOfCosts(plan));
            if (objective == sCostObjective::SUM_OF_COSTS)
            {
                EXPECT_LE(end.m_sum_of_Costs, start.m_sum_of_Costs);
            }
            else
            {
                EXPECT_LE(end.m_makespan, start.m_makespan);
            }
        }
    }
}

// Refinement alone and with threads: by its own rules (no deadline) on small
// instances it ends with the optimal makespan, proven; on a crowded one with a
// valid plan and a bound at most its makespan, at least the distances'.
TEST(RefinementTest, EndsProvenOnSmallInstancesAndSoundOnCrowdedOnes)
{
    for (sInt_32 threads : {1, 3})
    {
        test::sInstanceMaker maker(5);
        for (int round = 0; round < 6; ++round)
        {
            const test::sRandomInstance random = maker.make_Grid(&test::sFor_ParallelSuccessors);
            const int optimum = test::sCalc_OptimalMakespan(random, &test::sFor_ParallelSuccessors, 40);
            if (optimum < 1)
            {
                continue;
            }
            sMultirobotSolver_Refining solver;
            sRefinementOptions options;
            options.m_thread_Count = threads;
            options.m_neighbourhood_Patience = 10;
            options.m_prover_Patience = 1.0;
            solver.setup_Solver(options);
            solver.setup_Instance(test::sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges),
                                                       random.m_initial, random.m_goal));
            sMultirobotSolution plan;
            ASSERT_TRUE(solver.solve_Instance(plan)) << random.m_label;
            EXPECT_EQ(optimum, plan.get_StepCount()) << random.m_label << ", " << threads << " threads";
            EXPECT_EQ(optimum, solver.get_ProvenBound()) << random.m_label << ", " << threads << " threads";
        }
        const sMultirobotInstance crowd = sMake_Crowd(6, 12, 4);
        sMultirobotSolver_Refining solver;
        sRefinementOptions options;
        options.m_thread_Count = threads;
        options.m_neighbourhood_Patience = 10;
        options.m_prover_Patience = 1.0;
        solver.setup_Solver(options);
        solver.setup_Instance(crowd);
        // A bound on the run only: the planner's own refinement would
        // otherwise search this crowd's configurations to the end.
        solver.set_Limits(sSearchLimits{sDeadline::after(5.0), 0});
        sMultirobotSolution plan;
        ASSERT_TRUE(solver.solve_Instance(plan));
        EXPECT_TRUE(sIs_StrictPlan(crowd, plan));
        const std::vector<sInt_32> distances = sCalc_RobotDistances(crowd);
        EXPECT_GE(solver.get_ProvenBound(), *std::max_element(distances.begin(), distances.end()));
        EXPECT_LE(solver.get_ProvenBound(), plan.get_StepCount());
        EXPECT_EQ(plan.get_StepCount(), solver.get_PlanCost().m_makespan);
    }
}

} // namespace
} // namespace sMovra
