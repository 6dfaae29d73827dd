/*
 * Runs the LaCAM planner on instances from three vertices up to benchmark maps and checks its
 * plans, its outcomes, its repeatability and its progress reports. Most tests go through
 * sRun_LaCAM, which builds a fresh solver for each run; those that read figures from the solver
 * after the solve build it themselves. On small instances sCount_LeastMakespan is the reference,
 * with a negative count where no plan exists, and sIs_StrictPlan checks that a plan is valid. The
 * progress hook is shared state, so the test that sets it takes it off again. The benchmark test
 * needs map files on disk and skips itself without them.
 */
#include "foundation/memory_limit.h"
#include "foundation/progress.h"
#include "multirobot/grid_benchmark.h"
#include "search/search_fixtures.h"
#include "search/solver_lacam.h"
#include "support/plan_check.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace sMovra
{
namespace
{

struct PlannerRun
{
    bool m_solved;
    sSearchOutcome m_outcome;
    sMultirobotSolution m_solution;
};

PlannerRun sRun_LaCAM(const sMultirobotInstance& instance, sLaCAMOptions options = sLaCAMOptions(),
                      sSearchLimits limits = sSearchLimits(),
                      std::shared_ptr<const sDistanceTable> distances = nullptr)
{
    // Options, shared distances and limits are all in place before the instance is set and solved.
    // A null distances, the default, stands for a planner that works with goal rows of its own.
    sMultirobotSolver_LaCAM solver;
    solver.setup_Solver(options);
    solver.share_Distances(distances);
    solver.set_Limits(limits);
    solver.setup_Instance(instance);
    PlannerRun run;
    run.m_solved = solver.solve_Instance(run.m_solution);
    run.m_outcome = solver.get_Outcome();
    return run;
}

// Robots 1 ... 8 around the 3x3 grid with the hole in the middle; the hole
// walks 4 -> 1 -> 0 -> 3 -> 4 and leaves three robots turned by one place.
sMultirobotInstance sMake_TurnedCorner()
{
    // Traced: the robot on 1 steps to 4, the one on 0 to 1, the one on 3 to 0, and the first one
    // from 4 to 3. That gives the goals 0 -> 1, 1 -> 3 and 3 -> 0, with the other five robots back
    // or still in place.
    return sMake_Instance(9, sGrid_Edges(3, 3), {0, 1, 2, 3, 5, 6, 7, 8}, {1, 3, 2, 0, 5, 6, 7, 8});
}

struct CooperationCase
{
    const char* name;
    sMultirobotInstance instance;
};

std::vector<CooperationCase> sCooperation_Cases()
{
    // 0 - 1 - 2 - 3 - 4 with the pocket 5 at 2.
    Edge_list pocket = sPath_Edges(5);
    // Without the pocket the robots could never change their order along the path, and the case
    // would have no plan.
    pocket.push_back({2, 5});
    // In the ring case vertices 3 and 4 start vacant, and each robot is bound for the next place
    // around the ring, the last one from 6 into the vacant 3.
    return {
        {"two robots pass in a corridor with a side pocket", sMake_Instance(6, pocket, {0, 4}, {4, 0})},
        {"seven robots turn around the 3x3 ring",
         sMake_Instance(9, sGrid_Edges(3, 3), {0, 1, 2, 5, 8, 7, 6}, {1, 2, 5, 8, 7, 6, 3})},
        {"eight robots on the 3x3 grid, one hole", sMake_TurnedCorner()},
        {"corners exchange diagonally on the 3x3 grid",
         sMake_Instance(9, sGrid_Edges(3, 3), {0, 2, 6, 8}, {8, 6, 2, 0})},
        {"corners exchange along the sides of the 4x4 grid",
         sMake_Instance(16, sGrid_Edges(4, 4), {0, 3, 15, 12}, {3, 15, 12, 0})},
    };
}

TEST(SolverLaCAM, CooperationGivesPlansWithoutFollowing)
{
    for (const CooperationCase& test_case : sCooperation_Cases())
    {
        SCOPED_TRACE(test_case.name);
        sInt_32 least_makespan = sCount_LeastMakespan(test_case.instance);
        // Zero would mean a case that needs no move and a negative count one without a plan;
        // neither would test cooperation.
        ASSERT_GT(least_makespan, 0);

        PlannerRun first = sRun_LaCAM(test_case.instance);
        ASSERT_TRUE(first.m_solved);
        EXPECT_EQ(sSearchOutcome::SOLVED, first.m_outcome);
        EXPECT_TRUE(sIs_StrictPlan(test_case.instance, first.m_solution));
        // The first plan may be longer than needed, but a shorter one than the reference finds
        // would have to break a movement rule.
        EXPECT_GE(first.m_solution.get_StepCount(), least_makespan);

        // Refining until the search is exhausted leaves the least makespan.
        sLaCAMOptions refine;
        refine.m_refine = true;
        // No limit is passed, so this run ends by exhausting the search. Cases added to the table
        // must stay small enough for that.
        PlannerRun refined = sRun_LaCAM(test_case.instance, refine);
        ASSERT_TRUE(refined.m_solved);
        EXPECT_TRUE(sIs_StrictPlan(test_case.instance, refined.m_solution));
        EXPECT_EQ(least_makespan, refined.m_solution.get_StepCount());
    }
}

TEST(SolverLaCAM, NoSolutionOnlyWhenNoneExists)
{
    // Two robots that would have to swap on a path; a goal in another component.
    const sMultirobotInstance unsolvable[] = {
        sMake_Instance(3, sPath_Edges(3), {0, 1}, {1, 0}),
        sMake_Instance(4, sPath_Edges(3), {0}, {3}),
    };
    // In the second instance the path joins only 0, 1 and 2, so vertex 3 has no edge at all.
    for (const sMultirobotInstance& instance : unsolvable)
    {
        PlannerRun run = sRun_LaCAM(instance);
        EXPECT_FALSE(run.m_solved);
        EXPECT_EQ(sSearchOutcome::NO_SOLUTION, run.m_outcome);
        // A failed solve must not leave part of a plan behind.
        EXPECT_EQ(0, run.m_solution.get_StepCount());
    }
    // Random goals on a 2x3 grid: with one or two vacant vertices about half
    // of them cannot be reached, which the reference search decides.
    sInt_32 unreachable_count = 0;
    for (sUInt_32 seed = 1; seed <= 16; ++seed)
    {
        // Odd seeds place five robots and leave one vacancy on the six vertices, even seeds place
        // four and leave two.
        sInt_32 robot_count = 4 + static_cast<sInt_32>(seed % 2);
        sMultirobotInstance instance = sMake_RandomGridInstance(3, 2, robot_count, seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        sInt_32 least_makespan = sCount_LeastMakespan(instance);
        unreachable_count += least_makespan < 0 ? 1 : 0;
        sLaCAMOptions refine;
        refine.m_refine = true;
        PlannerRun run = sRun_LaCAM(instance, refine);
        // A least makespan of 0 counts as solvable too: random goals may equal the starts.
        EXPECT_EQ(least_makespan >= 0, run.m_solved);
        EXPECT_EQ(least_makespan >= 0 ? sSearchOutcome::SOLVED : sSearchOutcome::NO_SOLUTION, run.m_outcome);
        if (run.m_solved)
        {
            EXPECT_TRUE(sIs_StrictPlan(instance, run.m_solution));
            EXPECT_EQ(least_makespan, run.m_solution.get_StepCount());
        }
    }
    // Together the two bounds demand both kinds among the 16 seeds, else one side of the checks
    // above would never run.
    EXPECT_GT(unreachable_count, 0);
    EXPECT_LT(unreachable_count, 16);
}

TEST(SolverLaCAM, SearchStopsAtAThirdOfTheMemoryLimitWithoutAPlan)
{
    // Fifteen robots on the 4x4 grid, the first two exchanged: an odd
    // permutation, which sliding into the hole never undoes, among 10^13
    // reachable configurations.
    std::vector<sInt_32> starts(15), goals(15);
    // The robots fill the vertices 0 to 14, which leaves 15 as the hole.
    for (sInt_32 vertex = 0; vertex < 15; ++vertex)
    {
        starts[vertex] = goals[vertex] = vertex;
    }
    std::swap(goals[0], goals[1]);
    const sMultirobotInstance puzzle = sMake_Instance(16, sGrid_Edges(4, 4), starts, goals);
    // 1 MiB is 1048576 bytes, a third of it 349525. The search has to stop above the third but
    // still within the whole limit.
    const sUInt_64 limit = static_cast<sUInt_64>(1) << 20;
    for (bool refine : {false, true})
    {
        SCOPED_TRACE(refine ? "refining" : "first plan");
        // Declared before the solver, so the solver and its memory are gone before the scope ends.
        sMemoryLimitScope scope(limit);
        sLaCAMOptions options;
        options.m_refine = refine;
        // Built here and not through sRun_LaCAM, whose result does not carry the memory count read
        // below.
        sMultirobotSolver_LaCAM solver;
        solver.setup_Solver(options);
        solver.setup_Instance(puzzle);
        sMultirobotSolution solution;
        EXPECT_FALSE(solver.solve_Instance(solution));
        EXPECT_EQ(sSearchOutcome::MEMORY_LIMIT, solver.get_Outcome());
        EXPECT_GT(solver.get_MemoryBytes(), limit / 3);
        // The check comes after memory has grown, so the count may pass the third, but the
        // overshoot must not reach beyond the limit itself.
        EXPECT_LE(solver.get_MemoryBytes(), limit);
        EXPECT_EQ(0, solution.get_StepCount());
    }
}

TEST(SolverLaCAM, CrowdedGridsGiveStrictPlans)
{
    // Two vacancies among 36 vertices: robots a step from their goals take
    // each other's vacancies, and the following rule moves chains at once.
    for (sUInt_32 seed = 1; seed <= 4; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // With two vacancies parity cannot rule a goal out as it does with a single hole, since
        // exchanging the two vacancies changes no robot's place. So each seed must give a plan.
        sMultirobotInstance instance = sMake_RandomGridInstance(6, 6, 34, seed);
        PlannerRun run = sRun_LaCAM(instance);
        ASSERT_TRUE(run.m_solved);
        EXPECT_TRUE(sIs_StrictPlan(instance, run.m_solution));
    }
}

TEST(SolverLaCAM, SolvedStartNeedsNoMoves)
{
    // The first instance has both robots on their goals, the second has no robots at all and must
    // count as solved as well.
    const sMultirobotInstance instances[] = {
        sMake_Instance(4, sPath_Edges(4), {0, 2}, {0, 2}),
        sMake_Instance(3, sPath_Edges(3), {}, {}),
    };
    for (const sMultirobotInstance& instance : instances)
    {
        PlannerRun run = sRun_LaCAM(instance);
        EXPECT_TRUE(run.m_solved);
        EXPECT_EQ(sSearchOutcome::SOLVED, run.m_outcome);
        EXPECT_EQ(0, run.m_solution.get_MoveCount());
    }
}

TEST(SolverLaCAM, PlansRepeatForTheSameSeed)
{
    sMultirobotInstance instance = sMake_RandomGridInstance(12, 12, 60, 5);
    // Repeatability is asked of each seed by itself; the plans of the two seeds are not compared
    // with each other.
    for (sUInt_64 seed : {0ULL, 7ULL})
    {
        sLaCAMOptions options;
        options.m_seed = seed;
        PlannerRun first = sRun_LaCAM(instance, options);
        PlannerRun second = sRun_LaCAM(instance, options);
        ASSERT_TRUE(first.m_solved);
        EXPECT_TRUE(sIs_StrictPlan(instance, first.m_solution));
        EXPECT_EQ(sDescribe_Plan(first.m_solution), sDescribe_Plan(second.m_solution)) << "seed " << seed;
    }
}

// The goals' rows filled beforehand, with every other vertex's too where
// extra is set (rows the planner never asks for must not matter).
std::shared_ptr<const sDistanceTable> sFill_GoalRows(const sMultirobotInstance& instance, bool extra)
{
    // The table is filled completely here and handed out as const, so a planner that shares it
    // finds the rows ready.
    auto distances = std::make_shared<sDistanceTable>();
    distances->setup_Graph(instance.m_environment);
    // Entry 0 of the arrangement is skipped because robots count from 1 in it: robot k is at index
    // k.
    std::vector<sInt_32> targets(instance.m_goal_arrangement.m_robot_Locations.begin() + 1,
                                 instance.m_goal_arrangement.m_robot_Locations.end());
    // Without extra the condition fails at once and only the goals remain. With it a goal on an
    // even vertex is listed twice, so add_Targets also has to cope with duplicates.
    for (sInt_32 vertex = 0; extra && vertex < instance.m_environment.get_VertexCount(); vertex += 2)
    {
        targets.push_back(vertex);
    }
    distances->add_Targets(targets, 2);
    return distances;
}

TEST(SolverLaCAM, SharedGoalRowsGiveThePlansOfItsOwn)
{
    struct Case
    {
        const char* name;
        sMultirobotInstance instance;
        sUInt_64 seed;
        bool refine;
        bool extra_rows;
    };
    const Case cases[] = {
        {"eight robots on the 3x3 grid, one hole", sMake_TurnedCorner(), 0, false, false},
        {"60 robots on a 12x12 grid", sMake_RandomGridInstance(12, 12, 60, 5), 7, false, true},
        {"crowded 6x6 grid", sMake_RandomGridInstance(6, 6, 34, 2), 3, false, false},
        {"refined on a 5x5 grid", sMake_RandomGridInstance(5, 5, 8, 3), 0, true, true},
        {"a goal in another component", sMake_Instance(4, sPath_Edges(3), {0}, {3}), 0, false, false},
    };
    for (const Case& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        sLaCAMOptions options;
        options.m_seed = test_case.seed;
        options.m_refine = test_case.refine;
        options.m_report = false;
        const PlannerRun own = sRun_LaCAM(test_case.instance, options);
        // Both runs go without limits: a deadline could stop two refining runs at different plans,
        // and the comparison would then depend on timing.
        const PlannerRun shared = sRun_LaCAM(test_case.instance, options, sSearchLimits(),
                                             sFill_GoalRows(test_case.instance, test_case.extra_rows));
        EXPECT_EQ(own.m_solved, shared.m_solved);
        // The case without a plan is compared as well, where sharing must not change the reason
        // for failing.
        EXPECT_EQ(own.m_outcome, shared.m_outcome);
        EXPECT_EQ(sDescribe_Plan(own.m_solution), sDescribe_Plan(shared.m_solution));
    }
}

TEST(SolverLaCAM, RefinementReportsEachBetterPlan)
{
    std::vector<sProgressReport> reports;
    // The hook keeps a reference to the local reports, so it must not stay set once this test
    // returns.
    sSet_ProgressHook([&reports](const sProgressReport& report) { reports.push_back(report); });
    sMultirobotInstance instance = sMake_RandomGridInstance(6, 6, 14, 3);
    sLaCAMOptions refine;
    refine.m_refine = true;
    sMultirobotSolver_LaCAM solver;
    solver.setup_Solver(refine);
    // Exhausting a search this size takes long: a state cap ends it, keeping the plan.
    solver.set_Limits(sSearchLimits{sDeadline(), 20000});
    solver.setup_Instance(instance);
    sMultirobotSolution solution;
    bool solved = solver.solve_Instance(solution);
    // Taken off before the first ASSERT, which leaves the function on failure and would otherwise
    // leave the hook pointing at destroyed reports.
    sSet_ProgressHook(sProgressHook());

    ASSERT_TRUE(solved);
    // Reaching the state cap is no failure here: once a plan is in hand the outcome is SOLVED,
    // even though refinement was not finished.
    EXPECT_EQ(sSearchOutcome::SOLVED, solver.get_Outcome());
    EXPECT_TRUE(sIs_StrictPlan(instance, solution));
    ASSERT_FALSE(reports.empty());
    for (size_t index = 0; index < reports.size(); ++index)
    {
        EXPECT_EQ("lacam", reports[index].m_stage);
        EXPECT_TRUE(reports[index].m_is_Event);
        if (index > 0)
        {
            // Each report betters the one before: the makespan, or else the sum of costs.
            bool better = reports[index].m_best_Makespan < reports[index - 1].m_best_Makespan ||
                          (reports[index].m_best_Makespan == reports[index - 1].m_best_Makespan &&
                           reports[index].m_best_Cost < reports[index - 1].m_best_Cost);
            EXPECT_TRUE(better) << "report " << index;
        }
    }
    // The returned plan must be the last one reported, and the solver's own plan cost has to agree
    // with it.
    EXPECT_EQ(solution.get_StepCount(), reports.back().m_best_Makespan);
    EXPECT_EQ(solution.get_StepCount(), solver.get_PlanCost().m_makespan);
}

TEST(SolverLaCAM, RefinementUnderADeadlineShortensACongestedPlan)
{
    // Two in five vertices hold robots: the first plan has room for improvement
    // (40 steps, where refinement finds 20 even in the sanitizer build).
    sMultirobotInstance instance = sMake_RandomGridInstance(10, 10, 40, 1);
    // The unrefined plan is the yardstick for the refined runs below.
    PlannerRun first = sRun_LaCAM(instance);
    ASSERT_TRUE(first.m_solved);

    sLaCAMOptions refine;
    refine.m_refine = true;
    // However slow the machine, a longer run gets further: the deadline
    // doubles until a run comes back shorter.
    PlannerRun run;
    // Tries 0.5, 1, 2 and so on up to 64 seconds, eight runs and 127.5 seconds at worst. A fast
    // machine leaves after the first.
    for (double seconds = 0.5; seconds <= 64; seconds *= 2)
    {
        run = sRun_LaCAM(instance, refine, sSearchLimits{sDeadline::after(seconds), 0});
        // Even the shortest deadline has to leave time for a first plan, as a run without one ends
        // the test here.
        ASSERT_TRUE(run.m_solved);
        if (run.m_solution.get_StepCount() < first.m_solution.get_StepCount())
        {
            break;
        }
    }
    EXPECT_EQ(sSearchOutcome::SOLVED, run.m_outcome);
    EXPECT_TRUE(sIs_StrictPlan(instance, run.m_solution));
    // If no deadline brought a shorter plan, the loop runs out with the last run still in hand and
    // this check fails.
    EXPECT_LT(run.m_solution.get_StepCount(), first.m_solution.get_StepCount());
}

// Moderate instances of the community's benchmark, when it lies beside the repository.
TEST(SolverLaCAM, BenchmarkInstancesGiveStrictPlans)
{
    // The environment variable takes precedence over the folder beside the sources, and it must
    // name the folder that holds both maps and scens.
    const char* configured = std::getenv("MOVRA_BENCHMARK_DIR");
    const std::string root = configured != nullptr
                                 ? std::string(configured)
                                 : std::string(MOVRA_SOURCE_DIR) + "/../shared/benchmarks/movingai";
    struct stat status;
    // Only the maps folder is probed. If it exists but a file is absent, the test fails at the
    // reads below instead of being skipped.
    if (stat((root + "/maps").c_str(), &status) != 0)
    {
        GTEST_SKIP() << "no benchmark folder at " << root;
    }
    const std::pair<const char*, int> cases[] = {
        {"random-32-32-10", 100}, {"warehouse-10-20-10-2-1", 100}, {"maze-32-32-2", 50}, {"den312d", 100}};
    for (const auto& test_case : cases)
    {
        // The name leads to both files: den312d stands for maps/den312d.map and
        // scens/den312d-random-1.scen.
        const std::string name = test_case.first;
        SCOPED_TRACE(name);
        sGridMap map;
        std::vector<sScenarioAgent> agents;
        sGridReadError error;
        sGridInstance grid;
        // Each step returns 0 on success and the import needs the results of both reads, so the
        // first failure ends the test.
        ASSERT_EQ(0, map.from_File(root + "/maps/" + name + ".map", error));
        ASSERT_EQ(0, sRead_Scenario(root + "/scens/" + name + "-random-1.scen", agents, error));
        ASSERT_EQ(0, sImport_GridBenchmark(map, agents, test_case.second, grid, error));
        // The deadline only keeps a regression from hanging the test run.
        PlannerRun run = sRun_LaCAM(grid.m_instance, sLaCAMOptions(), sSearchLimits{sDeadline::after(60), 0});
        ASSERT_TRUE(run.m_solved);
        EXPECT_TRUE(sIs_StrictPlan(grid.m_instance, run.m_solution));
    }
}

} // namespace
} // namespace sMovra
