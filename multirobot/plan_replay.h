#ifndef MOVRA_MULTIROBOT_PLAN_REPLAY_H
#define MOVRA_MULTIROBOT_PLAN_REPLAY_H

// The replay that every check of a plan makes: the moves in step order and
// list order on a copy of the initial arrangement, each judged by the
// check's own rule, then the arrangement reached against the goal. The
// checks differ in their rules and in how they name vertices.

#include "multirobot/multirobot_solution.h"
#include "multirobot/robot_arrangement.h"

#include <functional>
#include <string>

namespace sMovra
{

// Why a move cannot be made on the arrangement as it stands; "" when it can.
typedef std::function<std::string(const sRobotArrangement& current, const sMultirobotSolution::Move& move)>
    sMoveRule;
// How a message names a vertex.
typedef std::function<std::string(sInt_32 vertex)> sVertexNamer;

// "" when every move passes the rule and every robot ends on its goal;
// else "step S, move M (robot R: A->B): WHY" for the first refused move, or
// the robot that ends off its goal ("robot R ends on V, its goal is G").
// Steps and moves are counted from 0. The global move counters are left alone.
std::string sReplay_Plan(const sRobotArrangement& initial, const sRobotArrangement& goal,
                         const sMultirobotSolution& solution, const sMoveRule& rule, const sVertexNamer& name);

} // namespace sMovra

#endif
