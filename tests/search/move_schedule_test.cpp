#include "search/move_schedule.h"
#include "search/search_fixtures.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

struct ScheduleCase
{
    const char* name;
    sMultirobotInstance instance;
    std::vector<std::vector<sInt_32>> configurations; // robot r - 1 -> vertex
    sInt_32 makespan;
    sInt_64 sum_of_costs;
    const char* first_step;
};

TEST(MoveSchedule, MovesGoAsEarlyAsTheirRobotAndDestinationAllow)
{
    const ScheduleCase cases[] = {
        // Three robots move along the path 0-1-2-3 together: the front one first.
        {"a chain pulled apart",
         sMake_Instance(4, sPath_Edges(4), {0, 1, 2}, {1, 2, 3}),
         {{0, 1, 2}, {1, 2, 3}},
         3,
         1 + 2 + 3,
         "3:2->3"},
        // The same chain twice: later moves overlap the earlier ones.
        {"two chains overlap",
         sMake_Instance(5, sPath_Edges(5), {0, 1}, {2, 3}),
         {{0, 1}, {1, 2}, {2, 3}},
         3,
         3 + 2,
         "2:1->2"},
        // Robot 2 waits a step that nothing forces, then moves: it moves at once.
        {"an idle wait disappears",
         sMake_Instance(4, sPath_Edges(4), {0, 3}, {1, 2}),
         {{0, 3}, {1, 3}, {1, 2}},
         1,
         1 + 1,
         "1:0->1 2:3->2"},
        // Robot 1 steps 1 -> 2 -> 1 with vertex 1 free meanwhile: it stays, and robot 2 moves at once.
        {"a detour disappears",
         sMake_Instance(4, sPath_Edges(4), {1, 3}, {1, 2}),
         {{1, 3}, {2, 3}, {1, 3}, {1, 2}},
         1,
         0 + 1,
         "2:3->2"},
        // Robot 1 steps into the pocket 3 while robot 2 passes over vertex 1: the detour stays.
        {"a detour another robot needs",
         sMake_Instance(4, {{0, 1}, {1, 2}, {1, 3}}, {1, 0}, {1, 2}),
         {{1, 0}, {3, 0}, {3, 1}, {3, 2}, {1, 2}},
         4,
         4 + 3,
         "1:1->3"},
        // On the 3x2 grid robot 1 goes round 3 -> 0 -> 1 -> 4 and robot 2 round 2 -> 1 -> 0 -> 3 -> 4:
        // both take the edge straight across instead, seen in the other's moves.
        {"detours become single moves",
         sMake_Instance(6, sGrid_Edges(3, 2), {3, 2}, {5, 4}),
         {{3, 2}, {0, 2}, {1, 2}, {4, 2}, {5, 2}, {5, 1}, {5, 0}, {5, 3}, {5, 4}},
         3,
         2 + 3,
         "1:3->4 2:2->1"},
        {"no transition", sMake_Instance(2, sPath_Edges(2), {0}, {0}), {{0}}, 0, 0, nullptr},
    };
    for (const ScheduleCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        std::vector<const sInt_32*> configurations;
        for (const std::vector<sInt_32>& configuration : test_case.configurations)
        {
            configurations.push_back(configuration.data());
        }
        sMultirobotSolution solution;
        sScheduleCost cost =
            sSchedule_Moves(configurations, test_case.instance.m_initial_arrangement.get_RobotCount(),
                            test_case.instance.m_environment.get_VertexCount(), solution);
        EXPECT_TRUE(sIs_StrictPlan(test_case.instance, solution));
        EXPECT_EQ(test_case.makespan, cost.m_makespan);
        EXPECT_EQ(test_case.makespan, solution.get_StepCount());
        EXPECT_EQ(test_case.sum_of_costs, cost.m_sum_of_Costs);
        if (test_case.first_step != nullptr)
        {
            EXPECT_EQ(test_case.first_step, sDescribe_Step(solution, 0));
        }
    }
}

} // namespace
} // namespace sMovra
