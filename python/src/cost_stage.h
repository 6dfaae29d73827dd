#ifndef MOVRA_PYTHON_COST_STAGE_H
#define MOVRA_PYTHON_COST_STAGE_H

// objective= of solve's "sat" and optimize's "optimal": after the makespan
// search, the proven sum of costs of the other objectives, recorded on the
// plan it makes; and of lacam with refine, what it tells of its plan.

#include "cost/cost_objective.h"
#include "foundation/run_control.h"
#include "plan_object.h"

#include <string>

namespace sMovra
{
namespace python
{

// The objective of that name; ValueError for another name, or for a cost
// objective where the call makes no SAT search nor refinement (applies false).
sCostObjective sParse_Objective(const std::string& name, bool applies);

// Runs the objective's cost search on the makespan search's plan (nothing
// for makespan) within the deadline and CPU seconds per solver call (-1:
// none); replaces solution with the best plan found and proven (1 or 0)
// with what is proven of the objective, and fills the facts. Ctrl-C raises
// KeyboardInterrupt.
void sRun_CostStage(sCostObjective objective, const sMultirobotInstance& instance, sMultirobotSolution& solution,
                    sInt_32& proven, sInt_32 cpu_limit, const sDeadline& deadline, bool verbose,
                    sPlanCostFacts& facts);

// After refinement with a cost objective (nothing for makespan): the facts
// of its plan, proven (1, else 0) only at the sum of the distances.
void sNote_RefinedCost(sCostObjective objective, const sMultirobotInstance& instance,
                       const sMultirobotSolution& solution, sInt_32& proven, sPlanCostFacts& facts);

} // namespace python
} // namespace sMovra

#endif
