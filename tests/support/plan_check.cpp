/*
 * Turns the text verdicts of the two plan checkers into GoogleTest results: an empty string
 * becomes success, and other text becomes the failure message, so a failing EXPECT_TRUE prints the
 * fault itself.
 */
#include "support/plan_check.h"

namespace sMovra
{

::testing::AssertionResult sIs_ExecutablePlan(const sMultirobotInstance& instance,
                                              const sMultirobotSolution& solution)
{
    // This checker takes the environment and both arrangements separately, whereas the strict one
    // takes the whole instance.
    std::string fault = sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement,
                                        instance.m_goal_arrangement, solution);
    if (fault.empty())
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << fault;
}

::testing::AssertionResult sIs_StrictPlan(const sMultirobotInstance& instance,
                                          const sMultirobotSolution& solution)
{
    const std::string fault = sFind_StrictPlanFault(instance, solution);
    if (fault.empty())
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << fault;
}

} // namespace sMovra
