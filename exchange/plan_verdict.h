#ifndef MOVRA_EXCHANGE_PLAN_VERDICT_H
#define MOVRA_EXCHANGE_PLAN_VERDICT_H

// The move-by-move check of a plan in this toolkit's model, as
// sFind_PlanFault makes it, with the fault told as a person looks for it:
// cells as (x,y) on grids, and the real fault of a move (a robot that is not
// where the move says it starts, before a destination that is not adjacent).
//
// Counting: steps and the moves of a step are positions in the plan, from 0
// (step 0 is the first step); robots and vertices go by the numbers the
// files give them (robots from 1, vertices from 0).

#include "multirobot/grid_instance_generator.h"
#include "multirobot/multirobot_solution.h"

#include <string>

namespace sMovra
{

// "" when the plan is valid (every move legal in list order, every robot on
// its goal at the end); else "step S, move M (robot R: A->B): WHY" or the
// robot that ends off its goal.
std::string sFind_NamedPlanFault(const sGridInstance& grid, const sMultirobotSolution& solution);

} // namespace sMovra

#endif
