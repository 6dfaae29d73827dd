#include "improve/refinement.h"

#include "graph/grid_graph.h"
#include "improve/lower_bound_prover.h"
#include "improve/neighbourhood_improver.h"
#include "search/solver_lacam.h"
#include "support/encoding_cases.h"
#include "support/multirobot_fixtures.h"
#include "support/plan_check.h"
#include "support/random_instances.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

std::vector<sInt_32> sDistances_Of(const sMultirobotInstance& instance)
{
    sDistanceTable table;
    table.setup_Graph(instance.m_environment);
    std::vector<sInt_32> distances;
    for (sInt_32 robot_id = 1; robot_id <= instance.m_initial_arrangement.get_RobotCount(); ++robot_id)
    {
        distances.push_back(table.get_Distance(instance.m_initial_arrangement.get_RobotLocation(robot_id),
                                               instance.m_goal_arrangement.get_RobotLocation(robot_id)));
    }
    return distances;
}

sMultirobotInstance sMake_Crowd(sInt_32 side, sInt_32 robots, sUInt_64 seed)
{
    sGridGraph grid(side, side, 0.15, seed, true);
    const sInt_32 vertices = grid.get_Graph().get_VertexCount();
    std::vector<int> order(vertices);
    for (int k = 0; k < vertices; ++k)
    {
        order[k] = k;
    }
    test::sInstanceMaker maker{static_cast<unsigned>(seed)};
    for (int k = vertices - 1; k > 0; --k)
    {
        std::swap(order[k], order[maker.draw(k + 1)]);
    }
    std::vector<int> starts(order.begin(), order.begin() + robots);
    std::vector<int> goals(order.end() - robots, order.end());
    return test::sMake_Instance(grid.get_Graph(), starts, goals);
}

// On crowded grids the planner's first plan leaves room: a neighbourhood
// betters it, and the plan it leaves keeps the vacancy rule.
TEST(NeighbourhoodImproverTest, BettersACrowdedPlanAndKeepsTheRules)
{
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
        sNeighbourhoodImprover improver(instance, neighbors, rows, options);
        sPlanPaths paths(starts, plan);
        const sScheduleCost first = paths.get_Cost();
        sInt_32 changes = 0;
        for (int attempt = 0; attempt < 6; ++attempt)
        {
            sNeighbourhoodChange change;
            if (improver.find_Change(paths, sDeadline(), change))
            {
                const sScheduleCost before = paths.get_Cost();
                for (size_t k = 0; k < change.m_robots.size(); ++k)
                {
                    paths.replace_Window(change.m_robots[k], change.m_first_Step, change.m_walks[k]);
                }
                EXPECT_TRUE(sIs_Better(paths.get_Cost(), before));
                EXPECT_EQ(change.m_cost.m_makespan, paths.get_Cost().m_makespan);
                EXPECT_EQ(change.m_cost.m_sum_of_Costs, paths.get_Cost().m_sum_of_Costs);
                ASSERT_TRUE(sIs_StrictPlan(instance, paths.make_Plan())) << "seed " << seed;
                ++changes;
            }
        }
        EXPECT_GT(changes, 0) << "seed " << seed;
        EXPECT_TRUE(sIs_Better(paths.get_Cost(), first)) << "seed " << seed;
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
        const std::vector<sInt_32> distances = sDistances_Of(crowd);
        EXPECT_GE(solver.get_ProvenBound(), *std::max_element(distances.begin(), distances.end()));
        EXPECT_LE(solver.get_ProvenBound(), plan.get_StepCount());
        EXPECT_EQ(plan.get_StepCount(), solver.get_PlanCost().m_makespan);
    }
}

} // namespace
} // namespace sMovra
