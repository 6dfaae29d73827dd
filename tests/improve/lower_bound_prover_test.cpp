#include "improve/lower_bound_prover.h"

#include "graph/neighbor_table.h"
#include "improve/bound_subsets.h"
#include "multirobot/robot_distances.h"
#include "optimal/optimal_search.h"
#include "support/encoding_cases.h"
#include "support/multirobot_fixtures.h"
#include "support/plan_check.h"
#include "support/random_instances.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sMovra
{
namespace
{

// Advances without deadlines until the prover has nothing more to do.
sLowerBoundProver::Progress sRun_ToEnd(sLowerBoundProver& prover, sInt_32 makespan)
{
    sLowerBoundProver::Progress progress = sLowerBoundProver::RAISED;
    while (progress == sLowerBoundProver::RAISED || progress == sLowerBoundProver::STOPPED)
    {
        progress = prover.advance(makespan, sDeadline(), sDeadline());
    }
    return progress;
}

sInt_32 sOptimal_Makespan(const sMultirobotInstance& instance)
{
    sOptimalSearch search{sOptimalSearchOptions()};
    sOptimalSearchResult result;
    EXPECT_EQ(0, search.solve_Instance(instance, 100, result));
    EXPECT_TRUE(result.m_proven_Optimal);
    return result.m_makespan;
}

// The prover against the breadth-first optimum: with the whole instance it
// reaches the optimum (and its plan has that makespan); with subsets only it
// never passes it.
TEST(LowerBoundProverTest, BoundsMeetTheReferenceOptimumOrStayBelowIt)
{
    for (const bool whole : {true, false})
    {
        test::sInstanceMaker maker(11);
        for (int round = 0; round < 60; ++round)
        {
            const test::sRandomInstance random = maker.make_Grid(&test::sFor_ParallelSuccessors);
            const int optimum = test::sCalc_OptimalMakespan(random, &test::sFor_ParallelSuccessors, 40);
            if (optimum < 0)
            {
                continue;
            }
            const sMultirobotInstance instance = test::sMake_Instance(
                sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
            sLowerBoundOptions options;
            options.m_whole = whole;
            sLowerBoundProver prover(instance, sCalc_RobotDistances(instance), options);
            const sLowerBoundProver::Progress progress = sRun_ToEnd(prover, optimum + 5);
            EXPECT_LE(prover.get_Bound(), optimum) << whole << ", " << random.m_label;
            if (whole)
            {
                ASSERT_EQ(sLowerBoundProver::PLAN, progress) << random.m_label;
                EXPECT_EQ(optimum, prover.get_Bound()) << random.m_label;
                EXPECT_EQ(optimum, prover.get_Plan().get_StepCount()) << random.m_label;
                EXPECT_TRUE(sIs_StrictPlan(instance, prover.get_Plan())) << random.m_label;
            }
        }
    }
}

// A corridor 0 - 1 - ... - 8 with a bay 9 off vertex `bay_At`, and apart
// from it a 3 x 3 grid (10 ... 18) where three robots move a little.
sUndirectedGraph sMake_CorridorAndYard(sInt_32 bay_At)
{
    std::vector<std::pair<sInt_32, sInt_32>> edges;
    for (sInt_32 v = 0; v < 8; ++v)
    {
        edges.push_back({v, v + 1});
    }
    edges.push_back({bay_At, 9});
    for (sInt_32 row = 0; row < 3; ++row)
    {
        for (sInt_32 column = 0; column < 3; ++column)
        {
            const sInt_32 v = 10 + 3 * row + column;
            if (column < 2)
            {
                edges.push_back({v, v + 1});
            }
            if (row < 2)
            {
                edges.push_back({v, v + 3});
            }
        }
    }
    return sMake_Graph(19, edges);
}

// Robots in each other's way in the corridor: their optimum lies above the
// distance bound, the prover finds that from a small subset around the
// robot with the longest distance (the robots in the yard, with longer
// distances than the one in the way, do not matter) and never passes the
// whole instance's optimum.
TEST(LowerBoundProverTest, SubsetsAroundTheLongestRobotRaiseTheBound)
{
    struct Case
    {
        const char* name;
        sInt_32 bay_At;
        std::vector<int> starts, goals;
    } const cases[] = {
        {"two robots pass at the bay", 4, {0, 8, 10, 12, 16}, {8, 0, 12, 16, 18}},
        {"a robot resting in the way steps into the bay", 2, {0, 5, 10, 12, 16}, {8, 5, 12, 16, 18}},
        {"a robot leaves the dead end the other enters", 1, {0, 7, 10, 12, 16}, {8, 3, 12, 16, 18}},
    };
    for (const Case& test_case : cases)
    {
        const sMultirobotInstance instance =
            test::sMake_Instance(sMake_CorridorAndYard(test_case.bay_At), test_case.starts, test_case.goals);
        const std::vector<sInt_32> distances = sCalc_RobotDistances(instance);
        const sInt_32 distance_Bound = *std::max_element(distances.begin(), distances.end());
        const sInt_32 optimum = sOptimal_Makespan(instance);
        ASSERT_GT(optimum, distance_Bound) << test_case.name;

        sLowerBoundOptions options;
        options.m_whole = false;
        sLowerBoundProver prover(instance, distances, options);
        EXPECT_EQ(sLowerBoundProver::EXHAUSTED, sRun_ToEnd(prover, optimum + 3)) << test_case.name;
        EXPECT_GT(prover.get_Bound(), distance_Bound) << test_case.name;
        EXPECT_LE(prover.get_Bound(), optimum) << test_case.name;
        const std::vector<sBoundQuestion> questions = prover.get_Questions();
        const auto refutation = std::find_if(questions.begin(), questions.end(), [](const sBoundQuestion& question)
                                             { return question.m_answer == sSATSolver::UNSATISFIABLE; });
        ASSERT_NE(questions.end(), refutation) << test_case.name;
        EXPECT_EQ(std::vector<sInt_32>({0, 1}), refutation->m_robots) << test_case.name;
    }
}

TEST(BoundSubsetsTest, OrdersRobotsByHowNearTheyStandToTheWays)
{
    // Robot 0 walks the corridor 0 ... 8; robot 1 rests on it, robot 2 in
    // the bay beside it, robot 3 in the yard apart from it.
    const sMultirobotInstance instance = test::sMake_Instance(sMake_CorridorAndYard(4), {0, 6, 9, 10}, {8, 6, 9, 14});
    const std::vector<sInt_32> distances = sCalc_RobotDistances(instance);
    sNeighborTable neighbors;
    neighbors.build_Table(instance.m_environment);
    EXPECT_EQ(std::vector<sInt_32>({0, 1, 2, 3}), sOrder_AroundRobot(instance, neighbors, distances, 0, 8));
    EXPECT_EQ(std::vector<sInt_32>({0, 3, 1, 2}), sOrder_ByDistance(distances));
}

} // namespace
} // namespace sMovra
