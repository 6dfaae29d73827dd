#ifndef MOVRA_MULTIROBOT_PLAN_COST_H
#define MOVRA_MULTIROBOT_PLAN_COST_H

// The sum of costs of a plan, the one figure mrp, the campaign and the
// Python module report.

#include "foundation/definitions.h"
#include "multirobot/multirobot_solution.h"

namespace sMovra
{

// The sum over the robots of the step after their last move; a robot that
// never moves costs 0, and waiting after the last move costs nothing. Any
// robot number counts, so a plan need not be valid.
sInt_64 sCalc_SumOfCosts(const sMultirobotSolution& solution);

} // namespace sMovra

#endif
