#ifndef MOVRA_TESTS_SUPPORT_PLAN_CHECK_H
#define MOVRA_TESTS_SUPPORT_PLAN_CHECK_H

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

#include <gtest/gtest.h>
#include <string>

namespace sMovra
{

// Replays the solution on a copy of the initial arrangement, steps in index
// order and the moves of a step in list order, each move first checked with
// verify_Move and against the robot's actual vertex; then compares the
// arrangement reached with the goal. Returns "" when all holds, otherwise why
// not, naming the step, the move and the robot. The global move counters are
// left alone, so tests may check them before or after.
std::string sFind_PlanFault(const sUndirectedGraph& graph, const sRobotArrangement& initial,
                            const sRobotArrangement& goal, const sMultirobotSolution& solution);

// The same as a GoogleTest predicate: EXPECT_TRUE(sIs_ExecutablePlan(instance, solution)).
::testing::AssertionResult sIs_ExecutablePlan(const sMultirobotInstance& instance,
                                              const sMultirobotSolution& solution);

} // namespace sMovra

#endif
