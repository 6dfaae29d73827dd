/*
 * Runs sFind_FollowingMove on small plans from one shared start arrangement and compares the fault
 * text exactly, an empty text meaning no fault. A destination must be vacant when its step starts,
 * and within a step a robot may move once and a vertex may be entered once.
 */
#include "multirobot/vacancy_check.h"
#include "support/multirobot_fixtures.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

TEST(VacancyCheck, OnlyMovesIntoVerticesVacantAtTheStartOfTheStep)
{
    // Robots 1 and 2 on vertices 0 and 1 of the path 0-1-2-3.
    const sRobotArrangement initial = sMake_Arrangement(4, {0, 1});
    struct Case
    {
        const char* name;
        sMultirobotSolution solution;
        const char* fault; // "" for none
    };
    // A move reads step, robot, from, to, and the reported move index restarts in each step: in
    // the fourth plan the third move overall is "step 1, move 1". Vertex 1 is vacant there when
    // step 1 starts, so the fault is the double entry.
    const Case cases[] = {
        {"moves into vacant vertices, one step after the other",
         sMake_Solution({{0, 2, 1, 2}, {1, 1, 0, 1}, {1, 2, 2, 3}}), ""},
        {"following into the vertex left in the same step", sMake_Solution({{0, 2, 1, 2}, {0, 1, 0, 1}}),
         "step 0, move 1 (robot 1: 0->1): robot 2 stands on the destination at the start of the step"},
        {"a robot moving twice in one step", sMake_Solution({{0, 2, 1, 2}, {0, 2, 2, 3}}),
         "step 0, move 1 (robot 2: 2->3): the robot moves twice in the step"},
        {"two robots entering one vertex", sMake_Solution({{0, 2, 1, 2}, {1, 2, 2, 1}, {1, 1, 0, 1}}),
         "step 1, move 1 (robot 1: 0->1): another robot enters the destination in the same step"},
        {"no such robot", sMake_Solution({{0, 3, 1, 2}}),
         "step 0, move 0 (robot 3: 1->2): no such robot or vertex"},
    };
    for (const Case& test_case : cases)
    {
        EXPECT_EQ(test_case.fault, sFind_FollowingMove(initial, test_case.solution)) << test_case.name;
    }
}

} // namespace
} // namespace sMovra
