/*
 * Checks a SAT formula that must route some robots around others whose walks are fixed, by
 * comparing it with a brute-force search. Each round solves a random instance, splits its robots
 * into a group and a kept rest, and hands the kept walks both to sFixedCells and to plain per-step
 * lists. The formula is asked for ever earlier arrival steps, while sEarliest_Home searches the
 * group's arrangements over those lists, and the two answers must agree. Walks found by the
 * formula are also put back into the full plan, which must stay legal.
 */
#include "encoding/fixed_cells.h"

#include "improve/direct_formula.h"
#include "improve/plan_paths.h"
#include "search/solver_lacam.h"
#include "support/encoding_cases.h"
#include "support/multirobot_fixtures.h"
#include "support/plan_check.h"
#include "support/random_instances.h"

#include <gtest/gtest.h>

#include <set>

namespace sMovra
{
namespace
{

using test::sLocations;

// Whether the group may go from `from` (at step t) to `to` (at t + 1) past
// the kept robots standing on kept_now and then kept_next: nobody shares a
// vertex, a mover enters a vertex empty of everyone at step t, and so does
// every kept robot that moves.
bool sIs_Step(const sLocations& from, const sLocations& to, const sLocations& kept_now, const sLocations& kept_next,
              const std::vector<std::vector<int>>& neighbors)
{
    // Seeding later with kept_next lets one failed insert catch both a group robot landing on a
    // kept one and two group robots sharing a vertex.
    std::set<int> now(from.begin(), from.end()), later(kept_next.begin(), kept_next.end());
    now.insert(kept_now.begin(), kept_now.end());
    for (size_t k = 0; k < to.size(); ++k)
    {
        // A waiting robot skips the vacancy and edge tests, since its own vertex is in now. For a
        // mover, now still holds the vertices being left in this step, so {0, 1} to {1, 2} is
        // refused: vertex 1 is occupied at step t.
        const bool moves = to[k] != from[k];
        if ((moves && (now.count(to[k]) != 0 ||
                       std::find(neighbors[from[k]].begin(), neighbors[from[k]].end(), to[k]) ==
                           neighbors[from[k]].end())) ||
            !later.insert(to[k]).second)
        {
            return false;
        }
    }
    // Catches what later cannot: a kept robot entering a vertex that a group robot is just
    // leaving, such as kept 1 to 2 while the group goes 2 to 3.
    const std::set<int> group_Now(from.begin(), from.end());
    for (size_t k = 0; k < kept_now.size(); ++k)
    {
        if (kept_next[k] != kept_now[k] && group_Now.count(kept_next[k]) != 0)
        {
            return false;
        }
    }
    return true;
}

// Visits each combination of waiting or stepping to a neighbor, one robot per recursion level, so
// two robots with 2 and 3 neighbors give 3 * 4 = 12 visits. The rules are left to the visitor. The
// buffer is overwritten between visits, so a visitor that keeps an arrangement must copy it.
void sFor_GroupSteps(const sLocations& from, const std::vector<std::vector<int>>& neighbors, size_t k,
                     sLocations& to, const std::function<void(const sLocations&)>& visit)
{
    if (k == from.size())
    {
        visit(to);
        return;
    }
    to[k] = from[k];
    sFor_GroupSteps(from, neighbors, k + 1, to, visit);
    for (int next : neighbors[from[k]])
    {
        to[k] = next;
        sFor_GroupSteps(from, neighbors, k + 1, to, visit);
    }
}

// The earliest step from which the group can stand on its goals until the
// window's end, past the kept robots' walks: breadth-first over the
// group's arrangements, step by step. -1 for none.
int sEarliest_Home(const sLocations& starts, const sLocations& goals, const std::vector<sLocations>& kept,
                   const std::vector<std::vector<int>>& neighbors)
{
    const int last = int(kept.size()) - 1;
    std::set<sLocations> layer = {starts};
    for (int step = 0; step <= last; ++step)
    {
        // Being on the goals now is not enough, as a kept robot may cross one of them later.
        // Staying is therefore tested as a goals-to-goals step for the rest of the window; at the
        // last step nothing is left to test.
        bool stays = layer.count(goals) != 0;
        for (int later = step; stays && later < last; ++later)
        {
            stays = sIs_Step(goals, goals, kept[later], kept[later + 1], neighbors);
        }
        if (stays)
        {
            return step;
        }
        std::set<sLocations> next;
        for (const sLocations& from : layer)
        {
            sLocations to(from.size());
            sFor_GroupSteps(from, neighbors, 0, to,
                            [&](const sLocations& candidate)
                            {
                                // The bound on step comes first because kept has no entry after
                                // last.
                                if (step < last && sIs_Step(from, candidate, kept[step], kept[step + 1], neighbors))
                                {
                                    next.insert(candidate);
                                }
                            });
        }
        layer.swap(next);
    }
    return -1;
}

// Random small instances, a plan of the planner, a random group: the
// earliest arrival the filtered formula admits equals the reference's, and
// its plan, spliced into the others', keeps the vacancy rule.
TEST(FixedCellsTest, EarliestArrivalPastKeptRobotsMatchesReference)
{
    test::sInstanceMaker maker(7);
    int compared = 0;
    for (int round = 0; round < 120; ++round)
    {
        const test::sRandomInstance random =
            round % 2 == 0 ? maker.make_Grid(&test::sFor_ParallelSuccessors)
                           : maker.make_RandomGraph(&test::sFor_ParallelSuccessors);
        const sMultirobotInstance instance =
            test::sMake_Instance(sMake_Graph(random.m_vertex_Count, random.m_edges), random.m_initial, random.m_goal);
        sMultirobotSolver_LaCAM planner;
        planner.setup_Solver(sLaCAMOptions());
        planner.setup_Instance(instance);
        sMultirobotSolution plan;
        // The order matters: the plan's step count is read only once the planner has succeeded.
        // Skipped rounds do not count as compared.
        if (random.m_initial.size() < 2 || !planner.solve_Instance(plan) || plan.get_StepCount() < 1)
        {
            continue;
        }
        const sPlanPaths paths(random.m_initial, plan);
        const int last = paths.get_Cost().m_makespan;
        const std::vector<std::vector<int>> neighbors = test::sNeighbors(random.m_vertex_Count, random.m_edges);
        sNeighborTable table;
        table.build_Table(instance.m_environment);
        sFixedCells cells(table, last + 1);
        sLocations starts, goals;
        std::vector<int> group, kept_Robots;
        // Robot 0 always joins, so the group is never empty. The kept list may be, and then each
        // step simply has an empty list.
        for (int robot = 0; robot < paths.get_RobotCount(); ++robot)
        {
            (maker.draw(2) == 0 || robot == 0 ? group : kept_Robots).push_back(robot);
        }
        std::vector<sLocations> kept(last + 1);
        for (int robot : kept_Robots)
        {
            // The cells get one step more than the reference: with a makespan of 3, they receive
            // steps 0 to 4 and kept receives 0 to 3.
            for (int step = 0; step <= last + 1; ++step)
            {
                cells.keep_Robot(paths.get_Position(robot, step), step);
                if (step <= last)
                {
                    kept[step].push_back(paths.get_Position(robot, step));
                }
            }
        }
        // The copy keeps the environment but holds only the group, renumbered from 1: a group of
        // robots 0 and 3 becomes robots 1 and 2. Index k links both numberings when the walks are
        // spliced back.
        sMultirobotInstance group_Instance = instance;
        group_Instance.m_initial_arrangement = sRobotArrangement(random.m_vertex_Count, int(group.size()));
        group_Instance.m_goal_arrangement = sRobotArrangement(random.m_vertex_Count, int(group.size()));
        for (size_t k = 0; k < group.size(); ++k)
        {
            starts.push_back(random.m_initial[group[k]]);
            goals.push_back(random.m_goal[group[k]]);
            group_Instance.m_initial_arrangement.place_Robot(int(k) + 1, starts.back());
            group_Instance.m_goal_arrangement.place_Robot(int(k) + 1, goals.back());
        }
        cells.set_Robots(starts, goals, -1);
        sDirectFormula formula(group_Instance, last + 1, sDirectLayout::NO_CORRIDOR, &cells, sSATLimits());
        int earliest = -1;
        // Stopping at the first failure is enough, because a group that is home at some step and
        // stays is also home at every later one. If 5, 4 and 3 succeed and 2 fails, the earliest
        // is 3. One formula serves all the steps, since the arrival is passed as assumptions.
        for (int home = last; home >= 0; --home)
        {
            std::vector<sInt_32> assumptions;
            bool possible = true;
            for (size_t k = 0; possible && k < group.size(); ++k)
            {
                possible = formula.assume_Arrival(int(k) + 1, goals[k], home, assumptions);
            }
            if (!possible || formula.solve(assumptions, sSATLimits()) != sSATSolver::SATISFIABLE)
            {
                break;
            }
            earliest = home;
            // Starts from the planner's paths each time, so no walk from a later arrival remains.
            sPlanPaths spliced = paths;
            const std::vector<std::vector<sInt_32>> walks = formula.get_Walks();
            for (size_t k = 0; k < group.size(); ++k)
            {
                spliced.replace_Window(group[k], 0, walks[k]);
            }
            ASSERT_TRUE(sIs_StrictPlan(instance, spliced.make_Plan())) << random.m_label << " round " << round;
        }
        // The plan itself fits, so the whole window always does.
        ASSERT_GE(earliest, 0) << random.m_label << " round " << round;
        EXPECT_EQ(sEarliest_Home(starts, goals, kept, neighbors), earliest) << random.m_label << " round " << round;
        ++compared;
    }
    // Keeps the test from passing emptily when too many rounds are skipped.
    EXPECT_GT(compared, 40);
}

} // namespace
} // namespace sMovra
