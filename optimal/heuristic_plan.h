#ifndef MOVRA_OPTIMAL_HEURISTIC_PLAN_H
#define MOVRA_OPTIMAL_HEURISTIC_PLAN_H

// The optimal search's upper side: a plan of the configuration planner
// improved by refinement within a deadline. Where the SAT formulas near the
// lower bound stay undecided, it gives a plan in seconds, and with it a
// makespan to probe downward from and the phases that lead the solver there.

#include "foundation/definitions.h"
#include "foundation/run_control.h"
#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

namespace sMovra
{

struct sHeuristicPlan
{
    bool m_found = false;
    // A valid plan of the instance when m_found.
    sMultirobotSolution m_solution;
    // No plan has fewer steps than this (refinement's proven bound); -1 when unknown.
    sInt_32 m_proven_Bound = -1;
};

// Refinement on thread_count threads until the deadline (or until its plan
// meets its proven bound). Pre: deadline is set.
sHeuristicPlan sFind_HeuristicPlan(const sMultirobotInstance& instance, const sDeadline& deadline,
                                   sInt_32 thread_count);

} // namespace sMovra

#endif
