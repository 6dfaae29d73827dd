#include "support/plan_check.h"

namespace sMovra
{

::testing::AssertionResult sIs_ExecutablePlan(const sMultirobotInstance& instance,
                                              const sMultirobotSolution& solution)
{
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
    ::testing::AssertionResult executable = sIs_ExecutablePlan(instance, solution);
    if (!executable)
    {
        return executable;
    }
    std::string fault = sFind_FollowingMove(instance.m_initial_arrangement, solution);
    if (fault.empty())
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << fault;
}

} // namespace sMovra
