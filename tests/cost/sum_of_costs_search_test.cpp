// The proven sums of costs against a layered breadth-first optimum over whole
// arrangements written here, for plans of the optimal makespan and for plans
// of any makespan; then the ends a search can come to short of a proof.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "compressor/optimal_makespan_search.h"
#include "cost/sum_of_costs_search.h"
#include "support/encoding_cases.h"
#include "support/multirobot_fixtures.h"
#include "support/plan_check.h"
#include "support/random_instances.h"

namespace sMovra
{
namespace test
{
namespace
{

// Beyond this many layers the reference gives up on an instance.
const int REFERENCE_LAYERS = 14;

// The least sum of costs of the plans of at most L steps, for L = 0, 1, ...
// (-1: none). A state is the arrangement and the robots settled for good on
// their goals; a step costs one for every robot not settled at its start.
std::vector<int> sLeast_CostByMakespan(const sRandomInstance& instance, int layers)
{
    const std::vector<std::vector<int>> neighbors = sNeighbors(instance.m_vertex_Count, instance.m_edges);
    const int robots = int(instance.m_initial.size());
    const int everyone = (1 << robots) - 1;
    typedef std::pair<sLocations, int> State;
    std::map<State, int> layer;
    // Robots already on their goals may settle at once, or later.
    auto settle = [&](const sLocations& locations, int settled, int cost, std::map<State, int>& into)
    {
        int free_Goals = 0;
        for (int robot = 0; robot < robots; ++robot)
        {
            if ((settled >> robot & 1) == 0 && locations[robot] == instance.m_goal[robot])
            {
                free_Goals |= 1 << robot;
            }
        }
        for (int subset = free_Goals;; subset = (subset - 1) & free_Goals)
        {
            auto found = into.emplace(State(locations, settled | subset), cost);
            found.first->second = std::min(found.first->second, cost);
            if (subset == 0)
            {
                break;
            }
        }
    };
    settle(instance.m_initial, 0, 0, layer);
    std::vector<int> least;
    int best = -1;
    for (int step = 0; step <= layers; ++step)
    {
        for (const auto& entry : layer)
        {
            if (entry.first.second == everyone && (best < 0 || entry.second < best))
            {
                best = entry.second;
            }
        }
        least.push_back(best);
        std::map<State, int> next;
        for (const auto& entry : layer)
        {
            const sLocations& locations = entry.first.first;
            const int settled = entry.first.second;
            const int cost = entry.second + robots - __builtin_popcount(unsigned(settled));
            sFor_ParallelSuccessors(neighbors, locations,
                                    [&](const sLocations& after)
                                    {
                                        for (int robot = 0; robot < robots; ++robot)
                                        {
                                            if ((settled >> robot & 1) != 0 && after[robot] != locations[robot])
                                            {
                                                return;
                                            }
                                        }
                                        settle(after, settled, cost, next);
                                    });
        }
        layer.swap(next);
    }
    return least;
}

struct sReferenceCosts
{
    int m_optimal_Makespan = -1;
    // Least cost among the plans of the optimal makespan, and of any makespan.
    int m_at_Makespan = -1;
    int m_overall = -1;
};

// The reference's costs; false when it cannot settle the overall optimum
// within its layers: a plan cheaper than the best found could still take
// more steps than it looked at.
bool sCalc_ReferenceCosts(const sRandomInstance& instance, int largest_distance, int distance_sum,
                          sReferenceCosts& costs)
{
    const std::vector<int> least = sLeast_CostByMakespan(instance, REFERENCE_LAYERS);
    for (int steps = 0; steps <= REFERENCE_LAYERS; ++steps)
    {
        if (least[steps] >= 0 && costs.m_optimal_Makespan < 0)
        {
            costs.m_optimal_Makespan = steps;
            costs.m_at_Makespan = least[steps];
        }
    }
    costs.m_overall = least.back();
    return costs.m_overall >= 0 && largest_distance + (costs.m_overall - 1 - distance_sum) <= REFERENCE_LAYERS;
}

sMultirobotInstance sInstance_Of(const sRandomInstance& random)
{
    return sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
}

sMultirobotSolution sMakespanOptimal_Plan(const sMultirobotInstance& instance, int& lower_bound)
{
    sMultirobotSolutionCompressor compressor("builtin", -1, 0, 0, 1, sMultirobotSolutionCompressor::ENCODING_DIRECT);
    compressor.m_sat_Backend = sMultirobotSolutionCompressor::BACKEND_BUILTIN;
    sOptimalMakespanSearch search(compressor, sOptimalSearchOptions());
    sOptimalSearchResult result;
    EXPECT_EQ(search.solve_Instance(instance, 40, result), 0);
    EXPECT_TRUE(result.m_proven_Optimal);
    lower_bound = result.m_lower_Bound;
    return result.m_solution;
}

TEST(SumOfCostsSearch, MeetsTheBreadthFirstOptimaAtTheOptimalMakespanAndOverall)
{
    // Robot 1 runs along 0 ... 4, robot 2 crosses its way at 2 from 5 to 6,
    // or goes round by 7, 8, 9: at makespan 4 the round costs 8 in all;
    // robot 1 waiting a step for robot 2 to cross costs 7.
    const sRandomInstance crossing{"a crossing that pays to wait at", 10,
                                   {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 2}, {2, 6}, {5, 7}, {7, 8}, {8, 9}, {9, 6}},
                                   {0, 5},
                                   {4, 6}};
    sInstanceMaker maker(29);
    int compared = 0, longer_pays = 0, above_bound = 0;
    for (int drawn = 0; compared < 14 && drawn < 200; ++drawn)
    {
        const sRandomInstance random = drawn == 0       ? crossing
                                       : drawn % 2 == 0 ? maker.make_Grid(sFor_ParallelSuccessors)
                                                        : maker.make_RandomGraph(sFor_ParallelSuccessors);
        if (sCalc_OptimalMakespan(random, sFor_ParallelSuccessors, 7) < 0)
        {
            continue;
        }
        const sMultirobotInstance instance = sInstance_Of(random);
        const sInt_64 distance_sum = sCalc_SumOfCostsLowerBound(instance);
        int largest_distance = -1;
        const sMultirobotSolution plan = sMakespanOptimal_Plan(instance, largest_distance);
        sReferenceCosts reference;
        if (!sCalc_ReferenceCosts(random, largest_distance, int(distance_sum), reference))
        {
            continue;
        }
        ++compared;
        SCOPED_TRACE(random.m_label);
        ASSERT_EQ(plan.get_StepCount(), reference.m_optimal_Makespan);
        longer_pays += reference.m_overall < reference.m_at_Makespan;
        above_bound += reference.m_overall > distance_sum;

        // A span of one widens the formula at every excess, so that the
        // sets refuted in narrower formulas are asked again in wider ones; a
        // slice of a microsecond cuts the refutations short, so that the
        // upper side asks for cheaper plans and meets the lower one.
        const struct
        {
            const char* m_name;
            sInt_32 m_first_Span;
            double m_first_Slice;
        } variants[] = {{"as by default", sCostSearchOptions().m_first_Span, sCostSearchOptions().m_first_Slice},
                        {"widening at every excess", 1, sCostSearchOptions().m_first_Slice},
                        {"from both sides", sCostSearchOptions().m_first_Span, 1e-6}};
        for (const auto& variant : variants)
        {
            SCOPED_TRACE(variant.m_name);
            sCostSearchOptions options;
            options.m_first_Span = variant.m_first_Span;
            options.m_first_Slice = variant.m_first_Slice;
            sSumOfCostsSearch search{options};
            sCostSearchResult at_makespan, overall, from_bound;
            search.minimise_AtMakespan(instance, plan, at_makespan);
            search.minimise_Overall(instance, plan, plan.get_StepCount(), overall);
            search.minimise_Overall(instance, at_makespan.m_solution, largest_distance, from_bound);
            const struct
            {
                const char* m_name;
                const sCostSearchResult& m_result;
                int m_expected;
            } rows[] = {{"at the optimal makespan", at_makespan, reference.m_at_Makespan},
                        {"overall", overall, reference.m_overall},
                        {"overall from the lower bound", from_bound, reference.m_overall}};
            for (const auto& row : rows)
            {
                SCOPED_TRACE(row.m_name);
                EXPECT_EQ(row.m_result.m_sum_Of_Costs, row.m_expected);
                EXPECT_EQ(sCalc_SumOfCosts(row.m_result.m_solution), row.m_expected);
                EXPECT_TRUE(row.m_result.m_proven_Optimal);
                EXPECT_EQ(row.m_result.m_cost_Lower_Bound, distance_sum);
                EXPECT_TRUE(row.m_result.m_shortfall.empty());
                EXPECT_TRUE(sIs_StrictPlan(instance, row.m_result.m_solution));
            }
            EXPECT_EQ(at_makespan.m_solution.get_StepCount(), reference.m_optimal_Makespan);
            EXPECT_EQ(search.get_StopReason(), sStopReason::NONE);
        }
    }
    // Both proofs must be exercised: excesses refuted, and makespans raised
    // because a longer plan costs less.
    EXPECT_GE(compared, 10);
    EXPECT_GE(above_bound, 3);
    EXPECT_GE(longer_pays, 1);
}

TEST(SumOfCostsSearch, EndsUnprovenWithTheBestPlanSoFar)
{
    // Two robots swap along a path with a pocket at the middle.
    const sUndirectedGraph graph = sMake_Graph(4, {{0, 1}, {1, 2}, {1, 3}});
    const sMultirobotInstance swap(graph, sMake_Arrangement(4, {0, 2}), sMake_Arrangement(4, {2, 0}));
    // Robot 1 dodges into the pocket, robot 2 passes, robot 1 goes on; then
    // both wander off and back, which costs four steps more.
    const sMultirobotSolution wasteful = sMake_Solution({{0, 1, 0, 1},
                                                         {1, 1, 1, 3},
                                                         {2, 2, 2, 1},
                                                         {3, 2, 1, 0},
                                                         {4, 1, 3, 1},
                                                         {5, 1, 1, 2},
                                                         {6, 2, 0, 1},
                                                         {7, 2, 1, 0}});
    ASSERT_TRUE(sIs_StrictPlan(swap, wasteful));
    sCostSearchResult full;
    sSumOfCostsSearch(sCostSearchOptions()).minimise_Overall(swap, wasteful, 2, full);
    ASSERT_TRUE(full.m_proven_Optimal);
    ASSERT_LT(full.m_sum_Of_Costs, sCalc_SumOfCosts(wasteful));

    struct Case
    {
        const char* m_name;
        sCostSearchOptions m_options;
        sStopReason m_stop;
        bool m_shortfall;
    };
    sCostSearchOptions passed, tiny;
    passed.m_deadline = sDeadline::after(0);
    tiny.m_memory_Budget = 1;
    const Case cases[] = {{"a passed deadline", passed, sStopReason::DEADLINE, false},
                          {"a formula beyond the memory budget", tiny, sStopReason::NONE, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_name);
        sSumOfCostsSearch search(c.m_options);
        for (bool overall : {false, true})
        {
            sCostSearchResult result;
            if (overall)
            {
                search.minimise_Overall(swap, wasteful, 2, result);
            }
            else
            {
                search.minimise_AtMakespan(swap, wasteful, result);
            }
            EXPECT_FALSE(result.m_proven_Optimal);
            EXPECT_EQ(result.m_sum_Of_Costs, sCalc_SumOfCosts(wasteful));
            EXPECT_EQ(result.m_solution.get_MoveCount(), wasteful.get_MoveCount());
            EXPECT_EQ(result.m_cost_Lower_Bound, full.m_cost_Lower_Bound);
            EXPECT_EQ(search.get_StopReason(), c.m_stop);
            EXPECT_EQ(!result.m_shortfall.empty(), c.m_shortfall);
        }
    }
}

} // namespace
} // namespace test
} // namespace sMovra
