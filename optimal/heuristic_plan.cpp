/*
 * Runs a refinement solver made afresh for each call and returns its plan together with the bound
 * it proved.
 */
#include "optimal/heuristic_plan.h"

#include <algorithm>

#include "improve/refinement.h"

namespace sMovra
{

sHeuristicPlan sFind_HeuristicPlan(const sMultirobotInstance& instance, const sDeadline& deadline,
                                   sInt_32 thread_count)
{
    sRefinementOptions options;
    // Zero or a negative count still gives one thread.
    options.m_thread_Count = std::max(thread_count, 1);
    sMultirobotSolver_Refining refinement;
    refinement.setup_Solver(options);
    refinement.setup_Instance(instance);
    refinement.set_Limits(sSearchLimits{deadline, 0});
    sHeuristicPlan plan;
    plan.m_found = refinement.solve_Instance(plan.m_solution);
    // A run without a plan reports -1, whatever bound refinement holds.
    plan.m_proven_Bound = plan.m_found ? refinement.get_ProvenBound() : -1;
    return plan;
}

} // namespace sMovra
