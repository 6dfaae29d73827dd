#include "graph/grid_graph.h"
#include "improve/span_replanner.h"
#include "search/solver_lacam.h"
#include "support/encoding_cases.h"
#include "support/plan_check.h"
#include "support/random_instances.h"

#include <gtest/gtest.h>
#include <string>

namespace sMovra
{
namespace
{

std::vector<sInt_32> sStarts_Of(const sMultirobotInstance& instance)
{
    std::vector<sInt_32> starts;
    for (sInt_32 robot = 1; robot <= instance.m_initial_arrangement.get_RobotCount(); ++robot)
    {
        starts.push_back(instance.m_initial_arrangement.get_RobotLocation(robot));
    }
    return starts;
}

sPlanPaths sFirst_Plan(const sMultirobotInstance& instance)
{
    sMultirobotSolver_LaCAM planner;
    planner.setup_Solver(sLaCAMOptions());
    planner.setup_Instance(instance);
    sMultirobotSolution plan;
    EXPECT_TRUE(planner.solve_Instance(plan));
    return sPlanPaths(sStarts_Of(instance), plan);
}

// Only the runs' state caps bound them, so that a slow machine changes nothing.
sSpanOptions sUntimed_Options(sUInt_64 seed, sCostObjective objective)
{
    sSpanOptions options;
    options.m_seed = seed;
    options.m_objective = objective;
    options.m_run_Seconds = 3600.0;
    options.m_patience = 24;
    return options;
}

bool sSame_Paths(const sPlanPaths& one, const sPlanPaths& other)
{
    if (one.get_RobotCount() != other.get_RobotCount() ||
        one.get_Cost().m_makespan != other.get_Cost().m_makespan)
    {
        return false;
    }
    for (sInt_32 robot = 0; robot < one.get_RobotCount(); ++robot)
    {
        for (sInt_32 step = 0; step <= one.get_Cost().m_makespan; ++step)
        {
            if (one.get_Position(robot, step) != other.get_Position(robot, step))
            {
                return false;
            }
        }
    }
    return true;
}

struct CrowdCase
{
    sInt_32 m_side;
    double m_blocked;
    sInt_32 m_robots;
    sUInt_64 m_seed;
    sCostObjective m_objective;
};

const CrowdCase CROWDS[] = {
    {8, 0.1, 24, 1, sCostObjective::MAKESPAN},
    {8, 0.1, 24, 2, sCostObjective::SUM_OF_COSTS},
    {10, 0.2, 40, 3, sCostObjective::MAKESPAN},
    {10, 0.2, 40, 4, sCostObjective::SUM_OF_COSTS},
    {12, 0.15, 60, 5, sCostObjective::MAKESPAN},
    {12, 0.15, 60, 6, sCostObjective::MAKESPAN_THEN_SUM_OF_COSTS},
    {6, 0.0, 20, 7, sCostObjective::MAKESPAN},
    {6, 0.0, 20, 8, sCostObjective::SUM_OF_COSTS},
};

// Every span the search tries leaves a plan that passes the strict check and
// is either the plan it was given or better in the objective's order; on
// crowded grids, whose first plans wait a lot, some spans pay.
TEST(SpanReplannerTest, EverySpanKeepsTheRulesAndOnlyBettersInTheObjectivesOrder)
{
    sInt_32 bettered = 0;
    for (const CrowdCase& crowd : CROWDS)
    {
        SCOPED_TRACE("side " + std::to_string(crowd.m_side) + " seed " + std::to_string(crowd.m_seed) + " " +
                     sName_Of(crowd.m_objective));
        const sMultirobotInstance instance =
            test::sMake_Crowd(crowd.m_side, crowd.m_blocked, crowd.m_robots, crowd.m_seed);
        sPlanPaths paths = sFirst_Plan(instance);
        const sScheduleCost first = paths.get_Cost();
        sSpanReplanner replanner(instance, sUntimed_Options(crowd.m_seed, crowd.m_objective));
        for (sInt_32 attempt = 0; attempt < 40; ++attempt)
        {
            const sPlanPaths before = paths;
            const bool better = replanner.try_Span(paths, sDeadline());
            ASSERT_TRUE(sIs_StrictPlan(instance, paths.make_Plan()));
            if (better)
            {
                ASSERT_TRUE(sIs_Better(paths.get_Cost(), before.get_Cost(), crowd.m_objective));
            }
            else
            {
                ASSERT_TRUE(sSame_Paths(paths, before));
            }
        }
        bettered += sIs_Better(paths.get_Cost(), first, crowd.m_objective) ? 1 : 0;
        if (crowd.m_objective != sCostObjective::SUM_OF_COSTS)
        {
            EXPECT_LE(paths.get_Cost().m_makespan, first.m_makespan);
        }
        else
        {
            EXPECT_LE(paths.get_Cost().m_sum_of_Costs, first.m_sum_of_Costs);
        }
    }
    EXPECT_GE(bettered, 3);
}

struct SpanCase
{
    const char* m_name;
    // The span as shares of the makespan.
    double m_first;
    double m_last;
};

const SpanCase SPANS[] = {
    {"whole plan", 0.0, 1.0}, {"suffix", 0.6, 1.0},   {"prefix", 0.0, 0.4},
    {"middle", 0.3, 0.6},     {"one step", 0.5, 0.5},
};

// Spans anywhere in the plan, down to a single step, splice in pieces that
// lead exactly where the plan was: the result keeps the rules and never gets
// worse, whether or not a seed pays.
TEST(SpanReplannerTest, SpansAnywhereSpliceCleanly)
{
    const sMultirobotInstance instance = test::sMake_Crowd(10, 0.2, 40, 11);
    for (const SpanCase& span : SPANS)
    {
        SCOPED_TRACE(span.m_name);
        sPlanPaths paths = sFirst_Plan(instance);
        const sScheduleCost first = paths.get_Cost();
        sSpanReplanner replanner(instance, sUntimed_Options(3, sCostObjective::MAKESPAN));
        for (sInt_32 seed = 0; seed < 6; ++seed)
        {
            const sInt_32 makespan = paths.get_Cost().m_makespan;
            const sInt_32 low = std::min(makespan - 1, sInt_32(span.m_first * makespan));
            const sInt_32 high = std::max(low + 1, sInt_32(span.m_last * makespan));
            replanner.replan_Span(paths, low, high, sDeadline());
            ASSERT_TRUE(sIs_StrictPlan(instance, paths.make_Plan()));
        }
        EXPECT_FALSE(sIs_Better(first, paths.get_Cost(), sCostObjective::MAKESPAN));
    }
}

// A span's own moves spliced back give the plan again, or one that
// rescheduling shortened: splicing itself never costs a step.
TEST(SpanReplannerTest, SplicingAPlansOwnPieceNeverLengthensIt)
{
    const sMultirobotInstance instance = test::sMake_Crowd(8, 0.1, 24, 13);
    const sPlanPaths paths = sFirst_Plan(instance);
    const sInt_32 makespan = paths.get_Cost().m_makespan;
    ASSERT_GT(makespan, 4);
    const sMultirobotSolution plan = paths.make_Plan();
    for (const std::pair<sInt_32, sInt_32>& span :
         std::vector<std::pair<sInt_32, sInt_32>>{{0, makespan}, {1, makespan - 1}, {makespan / 2, makespan}})
    {
        const sMultirobotSolution piece(-span.first, plan.extract_Subsolution(span.first, span.second - 1));
        const sPlanPaths spliced =
            sSplice_Piece(paths, span.first, span.second, piece, instance.m_environment.get_VertexCount());
        EXPECT_TRUE(sIs_StrictPlan(instance, spliced.make_Plan()));
        EXPECT_LE(spliced.get_Cost().m_makespan, makespan);
        EXPECT_LE(spliced.get_Cost().m_sum_of_Costs, paths.get_Cost().m_sum_of_Costs);
    }
}

} // namespace
} // namespace sMovra
