#ifndef MOVRA_TESTS_SUPPORT_PLAN_CHECK_H
#define MOVRA_TESTS_SUPPORT_PLAN_CHECK_H

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/plan_check.h"

#include <gtest/gtest.h>
#include <string>

namespace sMovra
{

// The same as a GoogleTest predicate: EXPECT_TRUE(sIs_ExecutablePlan(instance, solution)).
::testing::AssertionResult sIs_ExecutablePlan(const sMultirobotInstance& instance,
                                              const sMultirobotSolution& solution);

} // namespace sMovra

#endif
