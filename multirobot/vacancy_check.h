#ifndef MOVRA_MULTIROBOT_VACANCY_CHECK_H
#define MOVRA_MULTIROBOT_VACANCY_CHECK_H

// The stricter reading of a step: its moves happen at once, so each robot
// moves at most once and only into a vertex that is vacant at the start of
// the step; no robot follows another into the vertex it leaves, hence no
// swaps or rotations. sFind_PlanFault, replaying moves one after another,
// accepts following; plans of the configuration planner pass this check too.

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <string>

namespace sMovra
{

// "" when every step of the solution, executed from the initial arrangement,
// obeys the rule above and no two moves of a step enter one vertex; otherwise
// the first offending move, by step and position. That moves start where
// their robot stands and follow edges is sFind_PlanFault's part.
std::string sFind_FollowingMove(const sRobotArrangement& initial, const sMultirobotSolution& solution);

// "" when the solution takes the instance's robots to their goals by
// sFind_PlanFault and keeps the rule above; otherwise the first fault of the two.
std::string sFind_StrictPlanFault(const sMultirobotInstance& instance, const sMultirobotSolution& solution);

} // namespace sMovra

#endif
