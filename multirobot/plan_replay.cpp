/*
 * Plays a plan on its own copy of the start, asking the caller's rule before each move, and stops
 * at the first fault. Only a plan that gets through is compared with the goal, first by robot
 * count, then robot by robot.
 */
#include "multirobot/plan_replay.h"

namespace sMovra
{

std::string sReplay_Plan(const sRobotArrangement& initial, const sRobotArrangement& goal,
                         const sMultirobotSolution& solution, const sMoveRule& rule, const sVertexNamer& name)
{
    sRobotArrangement current = initial;
    for (size_t step = 0; step < solution.m_Steps.size(); ++step)
    {
        sInt_32 position = 0;
        for (const sMultirobotSolution::Move& move : solution.m_Steps[step].m_Moves)
        {
            // The rule sees the effects of earlier moves in the same step: if robot 1 goes 4->5
            // before robot 2 goes 3->4, vertex 4 is already vacant for robot 2.
            const std::string fault = rule(current, move);
            if (!fault.empty())
            {
                return "step " + std::to_string(step) + ", move " + std::to_string(position) + " (robot " +
                       std::to_string(move.m_robot_id) + ": " + std::to_string(move.m_src_vrtx_id) + "->" +
                       std::to_string(move.m_dest_vrtx_id) + "): " + fault;
            }
            // Placing by hand keeps the phase counters out of the check.
            current.remove_Robot(move.m_robot_id);
            // place_Robot does not clear the old vertex, so the removal has to come first.
            current.place_Robot(move.m_robot_id, move.m_dest_vrtx_id);
            ++position;
        }
    }
    // The counts must be equal before the loop below, which indexes both arrangements by the same
    // robot numbers.
    if (current.get_RobotCount() != goal.get_RobotCount())
    {
        return "the goal has " + std::to_string(goal.get_RobotCount()) + " robots, the plan " +
               std::to_string(current.get_RobotCount());
    }
    for (sInt_32 robot = 1; robot <= current.get_RobotCount(); ++robot)
    {
        if (current.get_RobotLocation(robot) != goal.get_RobotLocation(robot))
        {
            return "robot " + std::to_string(robot) + " ends on " + name(current.get_RobotLocation(robot)) +
                   ", its goal is " + name(goal.get_RobotLocation(robot));
        }
    }
    return "";
}

} // namespace sMovra
