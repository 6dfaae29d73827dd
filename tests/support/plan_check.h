#ifndef MOVRA_TESTS_SUPPORT_PLAN_CHECK_H
#define MOVRA_TESTS_SUPPORT_PLAN_CHECK_H

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/plan_check.h"
#include "multirobot/vacancy_check.h"

#include <gtest/gtest.h>
#include <string>

namespace sMovra
{

// The same as a GoogleTest predicate: EXPECT_TRUE(sIs_ExecutablePlan(instance, solution)).
::testing::AssertionResult sIs_ExecutablePlan(const sMultirobotInstance& instance,
                                              const sMultirobotSolution& solution);

// Executable and, beyond that, each move of a step enters a vertex vacant at
// the start of the step: no robot follows another.
::testing::AssertionResult sIs_StrictPlan(const sMultirobotInstance& instance,
                                          const sMultirobotSolution& solution);

} // namespace sMovra

#endif
