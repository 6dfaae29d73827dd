// The optimal search on its own options: the proof confirmed by the other
// solver, which also catches a solver that answers "unsatisfiable" to
// everything, one memory budget shared by the probes, so that more threads
// never decide less, and the upper side's plan probed downward.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "multirobot/plan_check.h"
#include "optimal/direct_prober.h"
#include "optimal/optimal_search.h"
#include "support/compressor_workspace.h"
#include "support/encoding_cases.h"

namespace sMovra
{
namespace test
{
namespace
{

class OptimalSearchOptionsTest : public sCompressorWorkspace
{
};

// Two robots swap on a path with a pocket at the middle: lower bound 2, optimum 6.
sMultirobotInstance sSwap()
{
    return sMultirobotInstance(sMake_Graph(4, {{0, 1}, {1, 2}, {1, 3}}), sMake_Arrangement(4, {0, 2}),
                               sMake_Arrangement(4, {2, 0}));
}

// The optimal swap two steps later: makespan 8.
sMultirobotSolution sLate_Swap()
{
    return sMake_Solution({{2, 1, 0, 1}, {3, 1, 1, 3}, {4, 2, 2, 1}, {5, 2, 1, 0}, {6, 1, 3, 1}, {7, 1, 1, 2}});
}

// A solver program that writes the word into its result file (the last argument).
std::string sAnswering(const char* word)
{
    return std::string("for last; do :; done\necho ") + word + " > \"$last\"\n";
}

bool sIs_Plan(const sMultirobotInstance& instance, const sMultirobotSolution& plan)
{
    return sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement, instance.m_goal_arrangement,
                           plan)
        .empty();
}

TEST_F(OptimalSearchOptionsTest, CertificationConfirmsTheProofOrCatchesTheSolver)
{
    const sMultirobotInstance swap = sSwap();
    ASSERT_TRUE(sIs_Plan(swap, sLate_Swap()));
    struct Case
    {
        const char* m_label;
        bool m_linked;
        std::string m_program;   // the searching program, or the certifier beside the linked solver
        bool m_certify;
        int m_makespan;
        bool m_proven;
        const char* m_certified_By;
        int m_refuted;
    };
    const std::string liar = write_Script("liar", sAnswering("UNSAT"));
    const std::string undecided = write_Script("undecided", sAnswering("INDET"));
    const Case cases[] = {
        // Believed, the lie proves the given plan optimal two steps above the optimum.
        {"a lying program, uncertified", false, liar, false, 8, true, "", 0},
        {"a lying program, certified", false, liar, true, 6, true, "builtin", 2},
        {"the linked solver, certified by minisat", true, "minisat", true, 6, true, "minisat", 0},
        {"a certifier that cannot decide", true, undecided, true, 6, false, "", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        sOptimalSearchOptions options;
        options.m_solver.m_linked = c.m_linked;
        options.m_solver.m_program_Path = c.m_program;
        options.m_certifier = c.m_program;
        options.m_certify = c.m_certify;
        sOptimalSearch search(options);
        sOptimalSearchResult result;
        ASSERT_EQ(search.improve_Solution(swap, sLate_Swap(), result), 0);
        EXPECT_EQ(result.m_makespan, c.m_makespan);
        EXPECT_EQ(result.m_solution.get_StepCount(), c.m_makespan);
        EXPECT_TRUE(sIs_Plan(swap, result.m_solution));
        EXPECT_EQ(result.m_proven_Optimal, c.m_proven);
        EXPECT_EQ(result.m_certified_By, c.m_certified_By);
        EXPECT_EQ(result.m_refuted_Count, c.m_refuted);
        EXPECT_TRUE(list_WorkingFiles().empty());
    }
}

TEST_F(OptimalSearchOptionsTest, APlanAtTheLowerBoundNeedsNoCertificate)
{
    // Two robots pass each other on a 2 x 2 grid.
    const sMultirobotInstance square(sMake_Graph(4, {{0, 1}, {1, 3}, {3, 2}, {2, 0}}), sMake_Arrangement(4, {0, 3}),
                                     sMake_Arrangement(4, {1, 2}));
    sOptimalSearchOptions options;
    options.m_certify = true;
    options.m_certifier = write_Script("liar", sAnswering("UNSAT"));
    sOptimalSearch search(options);
    sOptimalSearchResult result;
    ASSERT_EQ(search.solve_Instance(square, 10, result), 0);
    EXPECT_EQ(result.m_makespan, result.m_lower_Bound);
    EXPECT_TRUE(result.m_proven_Optimal);
    EXPECT_EQ(result.m_certified_By, "");
}

// Robot 1 crosses a path of 20 steps but must wait one, as robot 2 stands on
// its way and leaves for a pocket: the optimum is 21, and only the full
// formula at 20, which lets robot 2 wander a wide star, proves it. A budget
// that holds one full formula but not two: with more threads the probes take
// turns and still prove the optimum. One that holds the corridor formulas
// only: every thread count still finds the optimum above the skipped proof.
TEST_F(OptimalSearchOptionsTest, ParallelProbesShareOneBudget)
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
    const sMultirobotInstance instance =
        sMake_Instance(sMake_Graph(pocket + leaves + 1, edges), {0, 1}, {length, pocket});
    const sUInt_64 full_bytes = std::max(sOptimalSearch::estimate_FormulaBytes(instance, length, -1),
                                         sOptimalSearch::estimate_FormulaBytes(instance, length + 1, -1));
    const sUInt_64 corridor_bytes = std::max(sOptimalSearch::estimate_FormulaBytes(instance, length, 6),
                                             sOptimalSearch::estimate_FormulaBytes(instance, length + 1, 6));
    ASSERT_LT(2 * corridor_bytes, full_bytes);
    struct Case
    {
        sUInt_64 m_budget;
        bool m_proven;
    };
    // Room for one full formula proves the optimum; room for the corridors only finds it.
    const Case cases[] = {{full_bytes + full_bytes / 2, true}, {(corridor_bytes + full_bytes) / 2, false}};
    for (const Case& c : cases)
    {
        for (int threads : {1, 2, 4})
        {
            SCOPED_TRACE(std::to_string(threads) + " threads, budget " + std::to_string(c.m_budget));
            sOptimalSearchOptions options;
            options.m_thread_Count = threads;
            options.m_memory_Budget = c.m_budget;
            sOptimalSearch search(options);
            sOptimalSearchResult result;
            ASSERT_EQ(search.solve_Instance(instance, 100, result), 0);
            EXPECT_EQ(result.m_makespan, length + 1);
            EXPECT_EQ(result.m_proven_Optimal, c.m_proven);
            EXPECT_EQ(result.m_outgrown_Makespan, -1);
        }
    }
}

// The direct encoding's probes, except that the corridors at the lower bound,
// asked alone, run out of time as those of a large instance do. Keeps the
// requests: makespan, whether the full formula came last, whether a plan led it.
class sRunningOutProber : public sMakespanProber
{
public:
    struct Asked
    {
        sInt_32 m_makespan;
        bool m_full;
        bool m_hinted;
    };

    explicit sRunningOutProber(sInt_32 lower_bound)
        : m_direct(sSATBackendChoice(), sSATLimits(), false), m_lower_Bound(lower_bound)
    {
    }

    sProbeOutcome probe(const sMultirobotInstance& instance, const sProbeRequest& request) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked.push_back({request.m_makespan, request.m_full, request.m_hint != nullptr});
        }
        if (!request.m_full && request.m_makespan == m_lower_Bound)
        {
            sProbeOutcome outcome;
            outcome.m_ran_Out = true;
            return outcome;
        }
        return m_direct.probe(instance, request);
    }
    sUInt_64 estimate_Bytes(const sMultirobotInstance& instance, sInt_32 makespan, sInt_32 corridor) const override
    {
        return m_direct.estimate_Bytes(instance, makespan, corridor);
    }
    void reset() override { m_direct.reset(); }
    bool is_Stopped() const override { return m_direct.is_Stopped(); }
    sStopReason get_StopReason() const override { return m_direct.get_StopReason(); }
    bool get_Unreadable(sUnreadableResult& result) const override { return m_direct.get_Unreadable(result); }

    std::vector<Asked> m_asked;

private:
    sDirectProber m_direct;
    sInt_32 m_lower_Bound;
    std::mutex m_mutex;
};

// Where the corridors at the lower bound run out of time, the upper side's
// plan (the late swap, 8 steps) is probed downward, each formula led by the
// best plan: 7 and 6 have plans, 5 none, so 6 is proven. More threads probe
// upward beside it and end the same. Without a deadline, or when the upper
// side finds nothing, the search goes upward as before. (A third robot
// stays at home on an edge apart, so that the lower bound has a corridor.)
TEST_F(OptimalSearchOptionsTest, TheUpperSidesPlanIsProbedDownward)
{
    const sMultirobotInstance swap(sMake_Graph(6, {{0, 1}, {1, 2}, {1, 3}, {4, 5}}), sMake_Arrangement(6, {0, 2, 4}),
                                   sMake_Arrangement(6, {2, 0, 4}));
    struct Case
    {
        const char* m_label;
        int m_threads;
        bool m_deadline;
        bool m_planned;
        bool m_downward;
    };
    const Case cases[] = {
        {"one thread", 1, true, true, true},
        {"four threads", 4, true, true, true},
        {"no deadline", 1, false, true, false},
        {"no plan from the upper side", 1, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        const auto prober = std::make_shared<sRunningOutProber>(2);
        sOptimalSearchOptions options;
        options.m_thread_Count = c.m_threads;
        options.m_plan_Share = 0.5;
        if (c.m_deadline)
        {
            options.m_deadline = sDeadline::after(3600);
        }
        int sources = 0;
        options.m_plan_Source = [&](const sMultirobotInstance&, const sDeadline& deadline, sInt_32 threads)
        {
            ++sources;
            EXPECT_TRUE(deadline.is_Set());
            EXPECT_EQ(threads, c.m_threads);
            sHeuristicPlan plan;
            plan.m_found = c.m_planned;
            plan.m_solution = sLate_Swap();
            return plan;
        };
        sOptimalSearch search(options, prober);
        sOptimalSearchResult result;
        ASSERT_EQ(search.solve_Instance(swap, 20, result), 0);
        EXPECT_EQ(result.m_makespan, 6);
        EXPECT_TRUE(result.m_proven_Optimal);
        EXPECT_TRUE(sIs_Plan(swap, result.m_solution));
        EXPECT_EQ(sources, c.m_deadline ? 1 : 0);
        std::vector<sInt_32> hinted;
        for (const sRunningOutProber::Asked& asked : prober->m_asked)
        {
            if (asked.m_hinted)
            {
                EXPECT_TRUE(asked.m_full);
                hinted.push_back(asked.m_makespan);
            }
        }
        if (c.m_threads == 1)
        {
            EXPECT_EQ(hinted, c.m_downward ? std::vector<sInt_32>({7, 6, 5}) : std::vector<sInt_32>());
        }
        else
        {
            // The upward probes may prove 5 or find 6 first.
            ASSERT_FALSE(hinted.empty());
            EXPECT_EQ(hinted.front(), 7);
        }
    }
}

} // namespace
} // namespace test
} // namespace sMovra
