#ifndef MOVRA_MULTIROBOT_PLAN_CHECK_H
#define MOVRA_MULTIROBOT_PLAN_CHECK_H

// The move-by-move check of a plan against its instance.

#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <string>

namespace sMovra
{

// Replays the solution on a copy of the initial arrangement, steps in index
// order and the moves of a step in list order, each move first checked with
// verify_Move and against the robot's actual vertex; then compares the
// arrangement reached with the goal. Returns "" when all holds, otherwise why
// not, naming the step, the move and the robot. The global move counters are
// left alone.
std::string sFind_PlanFault(const sUndirectedGraph& graph, const sRobotArrangement& initial,
                            const sRobotArrangement& goal, const sMultirobotSolution& solution);

} // namespace sMovra

#endif
