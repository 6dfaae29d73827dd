// The whole-instance optimal search against breadth-first optima of small
// random instances, on one thread and with several makespans probed at once,
// with the linked solver and with the minisat program; its proofs, its
// bounds, its stops, and the probes it cancels.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "compressor/optimal_makespan_search.h"
#include "foundation/progress.h"
#include "support/compressor_workspace.h"
#include "support/encoding_cases.h"
#include "support/random_instances.h"

namespace sMovra
{
namespace test
{
namespace
{

typedef sMultirobotSolutionCompressor Compressor;

const int REFERENCE_LIMIT = 7;

Compressor sMake_Compressor(bool builtin)
{
    Compressor compressor(builtin ? "builtin" : "minisat", -1, 0, 0, 1, Compressor::ENCODING_DIRECT);
    compressor.m_sat_Backend = builtin ? Compressor::BACKEND_BUILTIN : Compressor::BACKEND_PROGRAM;
    return compressor;
}

int sLower_Bound(const sRandomInstance& random)
{
    std::vector<std::vector<int>> neighbors = sNeighbors(random.m_vertex_Count, random.m_edges);
    int bound = 0;
    for (size_t robot = 0; robot < random.m_initial.size(); ++robot)
    {
        sRandomInstance alone{"", random.m_vertex_Count, random.m_edges, {random.m_initial[robot]},
                              {random.m_goal[robot]}};
        bound = std::max(bound, sCalc_OptimalMakespan(alone, sFor_ParallelSuccessors, 64));
    }
    return bound;
}

sMultirobotInstance sInstance_Of(const sRandomInstance& random)
{
    return sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
}

// Random instances whose optimum the reference finds.
std::vector<sRandomInstance> sSolvable_Instances(unsigned seed, int count)
{
    sInstanceMaker maker(seed);
    std::vector<sRandomInstance> instances;
    while (int(instances.size()) < count)
    {
        sRandomInstance random = instances.size() % 2 == 0 ? maker.make_Grid(sFor_ParallelSuccessors)
                                                           : maker.make_RandomGraph(sFor_ParallelSuccessors);
        if (sCalc_OptimalMakespan(random, sFor_ParallelSuccessors, REFERENCE_LIMIT) >= 0)
        {
            instances.push_back(random);
        }
    }
    return instances;
}

class OptimalSearchTest : public sCompressorWorkspace
{
protected:
    void TearDown() override
    {
        sSet_ProgressHook(sProgressHook());
        sClear_Interrupt();
        sCompressorWorkspace::TearDown();
    }
};

TEST_F(OptimalSearchTest, FindsAndProvesTheBreadthFirstOptimum)
{
    struct Case
    {
        bool m_builtin;
        sInt_32 m_threads;
        sInt_32 m_corridor;
    };
    const Case cases[] = {{true, 1, 1}, {true, 3, 0}, {true, 2, -1}, {false, 1, 1}, {false, 3, 1}};
    std::vector<sRandomInstance> instances = sSolvable_Instances(83, 16);
    int above_bound = 0;
    for (const sRandomInstance& random : instances)
    {
        above_bound += sCalc_OptimalMakespan(random, sFor_ParallelSuccessors, REFERENCE_LIMIT) > sLower_Bound(random);
    }
    // The proofs below the optimum must be exercised, not only the easy case.
    EXPECT_GE(above_bound, 3);

    std::mutex reports_mutex;
    std::vector<sProgressReport> reports;
    sSet_ProgressHook(
        [&](const sProgressReport& report)
        {
            std::lock_guard<std::mutex> lock(reports_mutex);
            reports.push_back(report);
        });
    for (const Case& c : cases)
    {
        for (const sRandomInstance& random : instances)
        {
            SCOPED_TRACE(random.m_label + (c.m_builtin ? ", builtin" : ", minisat") + ", threads " +
                         std::to_string(c.m_threads) + ", corridor " + std::to_string(c.m_corridor));
            const int optimum = sCalc_OptimalMakespan(random, sFor_ParallelSuccessors, REFERENCE_LIMIT);
            sMultirobotInstance instance = sInstance_Of(random);
            sOptimalSearchOptions options;
            options.m_corridor = c.m_corridor;
            options.m_thread_Count = c.m_threads;
            sOptimalMakespanSearch search(sMake_Compressor(c.m_builtin), options);
            sOptimalSearchResult result;
            reports.clear();
            ASSERT_EQ(search.solve_Instance(instance, 100, result), 0);
            EXPECT_EQ(result.m_lower_Bound, sLower_Bound(random));
            ASSERT_EQ(result.m_makespan, optimum);
            EXPECT_TRUE(result.m_proven_Optimal);
            EXPECT_EQ(result.m_solution.get_StepCount(), optimum);
            EXPECT_TRUE(Compressor::verify_Solution(instance.m_initial_arrangement, instance.m_goal_arrangement,
                                                    result.m_solution, instance.m_environment));
            EXPECT_EQ(search.get_StopReason(), sStopReason::NONE);
            EXPECT_TRUE(list_WorkingFiles().empty());
            ASSERT_FALSE(reports.empty());
            const bool satisfiable_reported = std::any_of(
                reports.begin(), reports.end(),
                [&](const sProgressReport& report)
                {
                    return report.m_is_Event && report.m_best_Makespan == optimum &&
                           report.m_stage == "makespan " + std::to_string(optimum) + " satisfiable";
                });
            EXPECT_TRUE(satisfiable_reported);
        }
    }
}

TEST_F(OptimalSearchTest, ImprovesAPlanOrProvesItOptimal)
{
    sUndirectedGraph graph = sMake_Graph(9, {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {6, 7}, {7, 8}, {0, 3}, {3, 6}, {1, 4},
                                             {4, 7}, {2, 5}, {5, 8}});
    sRobotArrangement initial = sMake_Arrangement(9, {0, 4, 8});
    sMultirobotSolution wandering = sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 2}, {2, 2, 4, 3}, {3, 2, 3, 6},
                                                    {4, 3, 8, 7}, {5, 1, 2, 5}});
    sRobotArrangement goal;
    wandering.execute_Solution(initial, goal);
    sMultirobotInstance instance(graph, initial, goal);
    for (bool builtin : {true, false})
    {
        SCOPED_TRACE(builtin ? "builtin" : "minisat");
        sOptimalMakespanSearch search(sMake_Compressor(builtin), sOptimalSearchOptions());
        sOptimalSearchResult improved;
        ASSERT_EQ(search.improve_Solution(instance, wandering, improved), 0);
        EXPECT_EQ(improved.m_lower_Bound, 3);
        EXPECT_EQ(improved.m_makespan, 3);
        EXPECT_TRUE(improved.m_proven_Optimal);
        EXPECT_TRUE(Compressor::verify_Solution(initial, goal, improved.m_solution, graph));

        // An optimal plan comes back as it is, proven.
        sOptimalSearchResult again;
        ASSERT_EQ(search.improve_Solution(instance, improved.m_solution, again), 0);
        EXPECT_EQ(again.m_makespan, 3);
        EXPECT_TRUE(again.m_proven_Optimal);
        EXPECT_EQ(again.m_solution.get_MoveCount(), improved.m_solution.get_MoveCount());
    }
}

TEST_F(OptimalSearchTest, BoundsStopsAndUnreachableGoals)
{
    // Two robots swap on a path with a pocket at the middle: the lower bound is 2.
    sUndirectedGraph graph = sMake_Graph(4, {{0, 1}, {1, 2}, {1, 3}});
    sMultirobotInstance swap(graph, sMake_Arrangement(4, {0, 2}), sMake_Arrangement(4, {2, 0}));
    sOptimalSearchResult result;
    {
        SCOPED_TRACE("a maximum below the optimum");
        sOptimalMakespanSearch search(sMake_Compressor(true), sOptimalSearchOptions());
        ASSERT_EQ(search.solve_Instance(swap, 3, result), 0);
        EXPECT_EQ(result.m_lower_Bound, 2);
        EXPECT_EQ(result.m_makespan, -1);
        EXPECT_FALSE(result.m_proven_Optimal);
        ASSERT_EQ(search.solve_Instance(swap, 10, result), 0);
        EXPECT_GT(result.m_makespan, 3);
        EXPECT_TRUE(result.m_proven_Optimal);
    }
    {
        SCOPED_TRACE("a passed deadline");
        Compressor compressor = sMake_Compressor(true);
        compressor.m_deadline = sDeadline::after(0);
        sOptimalMakespanSearch search(compressor, sOptimalSearchOptions());
        ASSERT_EQ(search.solve_Instance(swap, 10, result), 0);
        EXPECT_EQ(result.m_makespan, -1);
        EXPECT_EQ(search.get_StopReason(), sStopReason::DEADLINE);
        sMultirobotSolution plan = sMake_Solution({{0, 1, 0, 1}, {1, 1, 1, 3}, {2, 2, 2, 1}, {3, 2, 1, 0},
                                                   {4, 1, 3, 1}, {5, 1, 1, 2}});
        ASSERT_EQ(search.improve_Solution(swap, plan, result), 0);
        EXPECT_EQ(result.m_makespan, 6) << "the input plan stands";
        EXPECT_FALSE(result.m_proven_Optimal);
    }
    {
        SCOPED_TRACE("a goal out of reach");
        sMultirobotInstance apart(sMake_Graph(3, {{0, 1}}), sMake_Arrangement(3, {0}), sMake_Arrangement(3, {2}));
        sOptimalMakespanSearch search(sMake_Compressor(true), sOptimalSearchOptions());
        ASSERT_EQ(search.solve_Instance(apart, 10, result), 0);
        EXPECT_EQ(result.m_lower_Bound, -1);
        EXPECT_EQ(result.m_makespan, -1);
    }
}

// A formula with more variables than 32-bit numbers hold is refused before
// it is stored, whatever the budget: the search ends with the memory status, also when the probe
// runs on a worker thread. A robot that must cross a long path sets the
// makespan; one that may wander among the leaves of a wide star all the while
// needs leaves times layers variables.
TEST_F(OptimalSearchTest, FormulasTooLargeToNumberEndTheSearchWithTheMemoryStatus)
{
    const int path = 60000, leaves = 10000;
    std::vector<std::pair<sInt_32, sInt_32>> edges;
    for (int vertex = 1; vertex < path; ++vertex)
    {
        edges.push_back({vertex - 1, vertex});
    }
    for (int leaf = path; leaf < path + leaves; ++leaf)
    {
        edges.push_back({0, leaf});
    }
    sMultirobotInstance instance = sMake_Instance(sMake_Graph(path + leaves, edges), {path - 1, path}, {0, path});
    for (int threads : {1, 2})
    {
        SCOPED_TRACE(threads);
        sOptimalSearchOptions options;
        options.m_thread_Count = threads;
        options.m_memory_Budget = UINT64_MAX; // past the budget's own guard
        sOptimalMakespanSearch search(sMake_Compressor(true), options);
        sOptimalSearchResult result;
        EXPECT_EQ(search.solve_Instance(instance, path, result), sCOMPRESSOR_MEMORY_ERROR);
        EXPECT_EQ(result.m_makespan, -1);
    }
}

// The memory budget. Robot 1 crosses a path of 20 steps but must wait one, as
// robot 2 stands on its way and leaves for a pocket: the optimum is 21. A
// wide star far along the path lies on no short walk of robot 2's, so only
// the full formulas, which let robot 2 wander, hold it. A budget that admits
// the corridor formulas but not the full ones finds the optimum unproven;
// one that admits nothing ends the search at the lower bound, saying why.
TEST_F(OptimalSearchTest, FormulasBeyondTheMemoryBudgetAreNotBuilt)
{
    const int length = 20, pocket = length + 1, leaves = 200;
    std::vector<std::pair<sInt_32, sInt_32>> edges{{1, pocket}};
    for (int vertex = 1; vertex <= length; ++vertex)
    {
        edges.push_back({vertex - 1, vertex});
    }
    for (int leaf = pocket + 1; leaf <= pocket + leaves; ++leaf)
    {
        edges.push_back({5, leaf});
    }
    sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(pocket + leaves + 1, edges), {0, 1}, {length, pocket});
    const sUInt_64 corridor_bytes = std::max(sOptimalMakespanSearch::estimate_FormulaBytes(instance, length, 6),
                                             sOptimalMakespanSearch::estimate_FormulaBytes(instance, length + 1, 6));
    const sUInt_64 full_bytes = sOptimalMakespanSearch::estimate_FormulaBytes(instance, length, -1);
    ASSERT_LT(2 * corridor_bytes, full_bytes);

    struct Case
    {
        const char* m_label;
        sUInt_64 m_budget;
        int m_threads;
        int m_makespan;
        bool m_proven;
        int m_outgrown;
    };
    const Case cases[] = {
        {"room for everything", 0, 1, length + 1, true, -1},
        {"room for the corridor formulas only", (corridor_bytes + full_bytes) / 2, 1, length + 1, false, -1},
        {"room for nothing", 1, 1, -1, false, length},
        {"room for nothing, two threads", 1, 2, -1, false, length},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        sOptimalSearchOptions options;
        options.m_memory_Budget = c.m_budget;
        options.m_thread_Count = c.m_threads;
        sOptimalMakespanSearch search(sMake_Compressor(true), options);
        sOptimalSearchResult result;
        ASSERT_EQ(search.solve_Instance(instance, 100, result), 0);
        EXPECT_EQ(result.m_lower_Bound, length);
        EXPECT_EQ(result.m_makespan, c.m_makespan);
        EXPECT_EQ(result.m_proven_Optimal, c.m_proven);
        EXPECT_EQ(result.m_outgrown_Makespan, c.m_outgrown);
        if (c.m_outgrown >= 0)
        {
            EXPECT_EQ(sDescribe_OutgrownFormula(result).find("the formula for makespan 20 would take about"), 0u)
                << sDescribe_OutgrownFormula(result);
        }
    }
}

// Probes that cannot change the outcome any more are stopped: a solver that
// never answers at the lower bound, while the makespan above it is shown
// unsatisfiable, and never answers above the optimum either.
TEST_F(OptimalSearchTest, DecidedMakespansCancelTheProbesTheyMakeUseless)
{
    sRandomInstance chosen;
    int optimum = -1, lower = -1;
    sInstanceMaker maker(97);
    for (int k = 0; k < 500 && optimum < lower + 2; ++k)
    {
        chosen = maker.make_Grid(sFor_ParallelSuccessors);
        optimum = sCalc_OptimalMakespan(chosen, sFor_ParallelSuccessors, REFERENCE_LIMIT);
        lower = sLower_Bound(chosen);
    }
    ASSERT_GE(optimum, lower + 2) << "no instance two steps above its bound";
    SCOPED_TRACE(chosen.m_label);

    std::string solver = write_Script("picky", "while [ $# -gt 2 ]; do shift; done\n"
                                               "name=${1##*_}\n"
                                               "makespan=$((${name%%-*} - 1))\n"
                                               "if [ $makespan -eq " +
                                                   std::to_string(lower) + " ] || [ $makespan -gt " +
                                                   std::to_string(optimum) +
                                                   " ]; then sleep 600; fi\n"
                                                   "exec minisat \"$1\" \"$2\"\n");
    Compressor compressor(solver, -1, 0, 0, 4, Compressor::ENCODING_DIRECT);
    sOptimalSearchOptions options;
    options.m_thread_Count = 4;
    options.m_corridor = -1;
    sOptimalMakespanSearch search(compressor, options);
    sOptimalSearchResult result;
    ASSERT_EQ(search.solve_Instance(sInstance_Of(chosen), 100, result), 0);
    EXPECT_EQ(result.m_makespan, optimum);
    EXPECT_TRUE(result.m_proven_Optimal);
    EXPECT_EQ(search.get_StopReason(), sStopReason::NONE);
    EXPECT_TRUE(list_WorkingFiles().empty());
}

} // namespace
} // namespace test
} // namespace sMovra
