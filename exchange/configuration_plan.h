#ifndef MOVRA_EXCHANGE_CONFIGURATION_PLAN_H
#define MOVRA_EXCHANGE_CONFIGURATION_PLAN_H

// A plan as the field's planners give it: where every robot stands at every
// time, from the start (time 0) to the end. Between two times each robot
// waits or moves along an edge, all at once.
//
// Two models read such a plan. This toolkit's: a robot enters only a vertex
// that is vacant at the start of the step. The following model, looser: a
// robot may enter a vertex whose occupant leaves it in the same step; no two
// robots on one vertex, no two robots swapping along an edge. Rotations
// (robots following one another round a cycle) are legal there and have no
// equivalent here.

#include "multirobot/grid_instance_generator.h"
#include "multirobot/multirobot_solution.h"

#include <string>
#include <vector>

namespace sMovra
{

struct sConfigurationPlan
{
    // m_Times[t][r - 1]: robot r's vertex at time t; m_Times[0] is the start.
    std::vector<std::vector<sInt_32>> m_Times;

    sInt_32 get_StepCount() const { return m_Times.empty() ? 0 : static_cast<sInt_32>(m_Times.size()) - 1; }
    // Moves over all robots and steps.
    sInt_64 calc_MoveCount() const;
    // Over the robots, the time of each one's last move (0 for one that never moves).
    sInt_64 calc_SumOfCosts() const;
};

// Where each robot of the arrangement stands, robot 1 first.
std::vector<sInt_32> sRobot_Locations(const sRobotArrangement& arrangement);

// The configurations a solution passes through, step by step. "" or why it
// has none: a robot that moves twice in one step or from where it does not
// stand (the message names step, robot and cells). Pre: the instance's
// initial arrangement places every robot.
std::string sMake_ConfigurationPlan(const sGridInstance& grid, const sMultirobotSolution& solution,
                                    sConfigurationPlan& plan);

// "" when the plan is valid in the following model and takes every robot
// from its start to its goal; else the first fault, by time and robot, cells
// as (x,y) on grids.
std::string sFind_FollowingFault(const sGridInstance& grid, const sConfigurationPlan& plan);

// A plan valid in the following model, re-timed into this toolkit's model:
// every robot keeps its path and every vertex the order in which robots
// visit it, and each move waits until its vertex is vacant. "" on success;
// else the rotation that cannot convert (its time, robots and cells).
std::string sRetime_Plan(const sGridInstance& grid, const sConfigurationPlan& plan, sMultirobotSolution& solution);

// The plan's moves as they are, each step's moves listed so that every one
// enters a vertex vacated before it (what mrp verify replays). "" on
// success, else the rotation that no order of moves can list.
std::string sKeep_Moves(const sGridInstance& grid, const sConfigurationPlan& plan, sMultirobotSolution& solution);

} // namespace sMovra

#endif
