/*
 * Solves instances through a portfolio of seeded runs and checks the plan, the outcome, the
 * progress reports and the memory limit seen inside the runs. The tests go through sRun_Portfolio,
 * which takes the solver maker as a parameter, so that real planners and stalling ones can be
 * mixed by seed. Where the best plan matters, the expected one comes from portfolios of a single
 * run, ranked by sIs_Better. The progress hook, the memory limit and the interrupt request are set
 * outside the portfolio and outlast a run, so a test that sets one resets it itself.
 */
#include "foundation/memory_limit.h"
#include "foundation/progress.h"
#include "multirobot/plan_cost.h"
#include "search/search_fixtures.h"
#include "search/seed_portfolio.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>
#include <thread>

namespace sMovra
{
namespace
{

struct PortfolioRun
{
    bool m_solved;
    sSearchOutcome m_outcome;
    sMultirobotSolution m_plan;
};

// A grace no run outlives: every run ends by itself.
const double NO_CUT = 1e9;

PortfolioRun sRun_Portfolio(const sMultirobotInstance& instance, sSeedPortfolioOptions options,
                            sSeededSolverMaker maker = sMake_SeededLaCAM,
                            sSearchLimits limits = sSearchLimits())
{
    sMultirobotSolver_SeedPortfolio portfolio;
    portfolio.setup_Solver(options, maker);
    portfolio.set_Limits(limits);
    portfolio.setup_Instance(instance);
    // The plan is written into run, which outlives the local portfolio; the outcome is read after
    // the solve it belongs to.
    PortfolioRun run;
    run.m_solved = portfolio.solve_Instance(run.m_plan);
    run.m_outcome = portfolio.get_Outcome();
    return run;
}

// Fewer steps win, and the sum of costs decides only between equal step counts: 10 steps at cost
// 50 beat 11 steps at cost 30. The order is strict, so of two equal plans neither is better.
bool sIs_Better(const sMultirobotSolution& plan, const sMultirobotSolution& than)
{
    return plan.get_StepCount() < than.get_StepCount() ||
           (plan.get_StepCount() == than.get_StepCount() && sCalc_SumOfCosts(plan) < sCalc_SumOfCosts(than));
}

// Stalls until cut (or stopped otherwise), noting the memory limit it saw.
class StallingSolver : public sMultirobotSolver
{
public:
    // The pointer is not owned: its target must outlive the solver, and each solver needs a target
    // of its own, as runs may overlap.
    explicit StallingSolver(sUInt_64* memory_Limit) : m_memory_Limit(memory_Limit) {}

    bool solve_Instance(sMultirobotSolution&) override
    {
        *m_memory_Limit = sGet_MemoryLimit();
        begin_Search();
        // Nothing inside the loop finds a plan or gives up, so only a limit, a cut or an
        // interruption gets a run out of here.
        while (!is_LimitReached(0))
        {
            ++m_expansion_Count;
            // Lets the planning runs have the processor when there are fewer cores than runs.
            std::this_thread::yield();
        }
        return end_Search(false, sSearchOutcome::GAVE_UP);
    }

private:
    sUInt_64* m_memory_Limit;
};

// The planner under the seeds in `planning`, a stalling solver under the others.
sSeededSolverMaker sStall_Except(std::vector<sUInt_64> planning, std::vector<sUInt_64>* memory_Limits)
{
    // The seed is used unchecked as an index, so memory_Limits needs more elements than the
    // highest stalling seed. The vector must also outlive the solvers and keep its size, as they
    // hold pointers to its elements.
    return [planning, memory_Limits](sUInt_64 seed) -> std::unique_ptr<sMultirobotSolver>
    {
        if (std::find(planning.begin(), planning.end(), seed) != planning.end())
        {
            return sMake_SeededLaCAM(seed);
        }
        return std::make_unique<StallingSolver>(&(*memory_Limits)[seed]);
    };
}

// Five robots on a 3x2 grid with robots 4 and 5 swapped: an odd
// permutation, so none of the 360 arrangements reachable is the goal.
sMultirobotInstance sMake_UnsolvablePuzzle()
{
    // Five robots and one hole on six vertices have 6! = 720 arrangements, of which sliding
    // reaches half. So few are soon exhausted, which is how a planner proves that there is no
    // plan.
    return sMake_Instance(6, sGrid_Edges(3, 2), {0, 1, 2, 3, 4}, {0, 1, 2, 4, 3});
}

TEST(SeedPortfolio, KeepsTheBestPlanOfItsSeedsAndReportsOnlyBetterOnes)
{
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
        // The first seed of the portfolio: seed 7 with 4 runs stands for the seeds 7, 8, 9 and 10.
        sUInt_64 seed;
        sInt_32 run_count;
    };
    const Case cases[] = {
        {"corners exchange on the 4x4 grid",
         sMake_Instance(16, sGrid_Edges(4, 4), {0, 3, 15, 12}, {3, 15, 12, 0}), 0, 3},
        {"eight robots on the 3x3 grid",
         sMake_Instance(9, sGrid_Edges(3, 3), {0, 1, 2, 3, 5, 6, 7, 8}, {1, 3, 2, 0, 5, 6, 7, 8}), 5, 2},
        {"30 robots on an 8x8 grid", sMake_RandomGridInstance(8, 8, 30, 1), 0, 4},
        {"45 robots on an 8x8 grid", sMake_RandomGridInstance(8, 8, 45, 2), 7, 4},
        {"80 robots on a 12x12 grid", sMake_RandomGridInstance(12, 12, 80, 3), 0, 4},
        {"100 robots on a 12x12 grid", sMake_RandomGridInstance(12, 12, 100, 4), 3, 6},
    };
    sInt_32 bettered = 0;
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        // The plan of each seed alone, the best one with the lowest seed on ties.
        std::vector<sMultirobotSolution> alone;
        sInt_32 best = 0;
        for (sInt_32 run = 0; run < test_case.run_count; ++run)
        {
            sSeedPortfolioOptions one;
            one.m_run_Count = 1;
            one.m_seed = test_case.seed + run;
            PortfolioRun single = sRun_Portfolio(test_case.instance, one);
            ASSERT_TRUE(single.m_solved);
            alone.push_back(single.m_plan);
            // The first pass compares plan 0 with itself and keeps it. Later an equal plan does
            // not replace the best, which leaves the lowest seed on ties.
            best = sIs_Better(alone[run], alone[best]) ? run : best;
        }
        // Counts the cases in which a later seed beats the first one.
        bettered += best > 0 ? 1 : 0;

        std::vector<sProgressReport> reports;
        sSet_ProgressHook([&reports](const sProgressReport& report) { reports.push_back(report); });
        sSeedPortfolioOptions options;
        options.m_run_Count = test_case.run_count;
        options.m_seed = test_case.seed;
        // With no run cut short the result depends on the seeds alone and not on thread timing, as
        // the comparison with the single runs needs.
        options.m_grace_Floor = NO_CUT;
        PortfolioRun first = sRun_Portfolio(test_case.instance, options);
        // The hook refers to the local reports, so it has to go before they do. The second run
        // then also shows that the plan is the same without a hook.
        sSet_ProgressHook(sProgressHook());
        PortfolioRun second = sRun_Portfolio(test_case.instance, options);

        ASSERT_TRUE(first.m_solved);
        EXPECT_EQ(sSearchOutcome::SOLVED, first.m_outcome);
        EXPECT_TRUE(sIs_StrictPlan(test_case.instance, first.m_plan));
        EXPECT_EQ(sDescribe_Plan(alone[best]), sDescribe_Plan(first.m_plan));
        EXPECT_EQ(sDescribe_Plan(first.m_plan), sDescribe_Plan(second.m_plan));

        ASSERT_FALSE(reports.empty());
        for (size_t index = 0; index < reports.size(); ++index)
        {
            EXPECT_EQ("lacam", reports[index].m_stage);
            EXPECT_TRUE(reports[index].m_is_Event);
            if (index > 0)
            {
                const sProgressReport& before = reports[index - 1];
                EXPECT_TRUE(reports[index].m_best_Makespan < before.m_best_Makespan ||
                            (reports[index].m_best_Makespan == before.m_best_Makespan &&
                             reports[index].m_best_Cost < before.m_best_Cost));
            }
        }
        // The last report must describe the plan handed back, not one that was beaten.
        EXPECT_EQ(first.m_plan.get_StepCount(), reports.back().m_best_Makespan);
        EXPECT_EQ(sCalc_SumOfCosts(first.m_plan), reports.back().m_best_Cost);
    }
    // Else the table would not show the seeds at work.
    EXPECT_GT(bettered, 0);
}

TEST(SeedPortfolio, RunsThatCannotFinishDoNotHoldItUp)
{
    const sMultirobotInstance solvable = sMake_RandomGridInstance(8, 8, 30, 1);
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
        std::vector<sUInt_64> planning; // seeds of the planner, the others stall
        sSearchLimits limits;
        bool solved;
        sSearchOutcome outcome;
    };
    sSearchLimits state_Cap;
    // Far below the 360 reachable arrangements, so no planner can complete its proof before the
    // cap.
    state_Cap.m_max_States = 50;
    const Case cases[] = {
        {"the others stall after the seed's plan",
         solvable,
         {0},
         sSearchLimits(),
         true,
         sSearchOutcome::SOLVED},
        {"the seed stalls, another plans", solvable, {2}, sSearchLimits(), true, sSearchOutcome::SOLVED},
        {"a proof of no plan ends the stalled ones",
         sMake_UnsolvablePuzzle(),
         {1},
         sSearchLimits(),
         false,
         sSearchOutcome::NO_SOLUTION},
        {"the state cap ends every planner",
         sMake_UnsolvablePuzzle(),
         {0, 1, 2},
         state_Cap,
         false,
         sSearchOutcome::STATE_LIMIT},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        std::vector<sUInt_64> memory_Limits(3, 0);
        sSeedPortfolioOptions options;
        options.m_run_Count = 3;
        // With a floor like NO_CUT the portfolio would go on waiting for the stalling runs after a
        // plan is found.
        options.m_grace_Floor = 0.0;
        PortfolioRun run = sRun_Portfolio(
            test_case.instance, options, sStall_Except(test_case.planning, &memory_Limits), test_case.limits);
        EXPECT_EQ(test_case.solved, run.m_solved);
        EXPECT_EQ(test_case.outcome, run.m_outcome);
        if (run.m_solved)
        {
            EXPECT_TRUE(sIs_StrictPlan(test_case.instance, run.m_plan));
        }
    }
}

TEST(SeedPortfolio, RunsShareTheMemoryLimitAndStopOnAnInterruption)
{
    // 300 MiB are 314572800 bytes, so each of the four runs should see 78643200.
    const sUInt_64 limit = sUInt_64(300) << 20;
    sSet_MemoryLimit(limit);
    std::vector<sUInt_64> memory_Limits(4, 0);
    sSeedPortfolioOptions options;
    options.m_run_Count = 4;
    options.m_grace_Floor = NO_CUT;
    // Requested before the runs start. Every seed stalls and the grace never ends, so the
    // interruption alone can end them; each still notes its limit first, before its loop.
    sRequest_Interrupt(0);
    PortfolioRun run =
        sRun_Portfolio(sMake_RandomGridInstance(8, 8, 30, 1), options, sStall_Except({}, &memory_Limits));
    // A request left standing would also stop the searches of later tests.
    sClear_Interrupt();
    EXPECT_FALSE(run.m_solved);
    EXPECT_EQ(sSearchOutcome::INTERRUPTED, run.m_outcome);
    // The elements start at 0, so a run that never noted its limit fails here as well.
    for (sUInt_64 seen : memory_Limits)
    {
        EXPECT_EQ(limit / 4, seen);
    }
    // The division among the runs must not remain in force after them.
    EXPECT_EQ(limit, sGet_MemoryLimit());
    sSet_MemoryLimit(0);
}

} // namespace
} // namespace sMovra
