/*
 * Replays short move lists on a four-vertex path and compares the text of the first fault found
 * with the expected one. An empty text means that the plan runs through and ends on the goal, and
 * sIs_ExecutablePlan has to agree with sFind_PlanFault on that in every row. The last test checks
 * that the same text reaches the message of the failed assertion result.
 */
#include "foundation/phase_statistics.h"
#include "search/search_fixtures.h"
#include "support/multirobot_fixtures.h"
#include "support/plan_check.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

TEST(PlanCheck, NamesTheFirstFaultyMove)
{
    // Path 0 - 1 - 2 - 3, robot 1 from 0 to 2, robot 2 from 3 to 3.
    sMultirobotInstance instance = sMake_Instance(4, sPath_Edges(4), {0, 3}, {2, 3});
    struct Case
    {
        // Each row is {step, robot, source, destination}, so {2, 2, 3, 2} sends robot 2 from 3 to
        // 2 in step 2.
        std::vector<std::array<sInt_32, 4>> moves;
        std::string fault;
    };
    const Case cases[] = {
        {{{0, 1, 0, 1}, {1, 1, 1, 2}}, ""},
        // Steps run in index order and moves in list order within a step.
        {{{0, 1, 0, 1}, {0, 1, 1, 2}}, ""},
        {{{0, 1, 0, 1}, {2, 1, 1, 2}}, ""},
        {{{0, 1, 1, 2}, {0, 1, 0, 1}},
         "step 0, move 0 (robot 1: 1->2): robot stands on 0, which is not adjacent to the destination"},
        {{{0, 1, 0, 1}, {1, 1, 1, 2}, {2, 2, 3, 2}},
         "step 2, move 0 (robot 2: 3->2): destination occupied by robot 1"},
        {{{0, 1, 2, 1}}, "step 0, move 0 (robot 1: 2->1): robot stands on 0, not on the move's source"},
        {{{0, 0, 0, 1}}, "step 0, move 0 (robot 0: 0->1): no such robot"},
        {{{0, 3, 0, 1}}, "step 0, move 0 (robot 3: 0->1): no such robot"},
        {{{0, 1, 0, 4}}, "step 0, move 0 (robot 1: 0->4): no such destination vertex"},
        {{{0, 1, 0, 1}}, "robot 1 ends on 1, its goal is 2"},
        {{}, "robot 1 ends on 0, its goal is 2"},
    };
    // Read before the loop and compared after it: replaying a plan to check it must not count as
    // executing moves.
    sInt_64 executions = s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions;
    for (const Case& test_case : cases)
    {
        sMultirobotSolution solution = sMake_Solution(test_case.moves);
        EXPECT_EQ(test_case.fault, sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement,
                                                   instance.m_goal_arrangement, solution));
        EXPECT_EQ(test_case.fault.empty(), static_cast<bool>(sIs_ExecutablePlan(instance, solution)));
    }
    EXPECT_EQ(executions, s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions);
}

TEST(PlanCheck, FailureMessageCarriesTheReason)
{
    // The empty plan has no faulty move, so what fails is the final comparison with the goal.
    sMultirobotInstance instance = sMake_Instance(2, sPath_Edges(2), {0}, {1});
    ::testing::AssertionResult result = sIs_ExecutablePlan(instance, sMultirobotSolution());

    EXPECT_FALSE(result);
    EXPECT_STREQ("robot 1 ends on 0, its goal is 1", result.message());
}

} // namespace
} // namespace sMovra
