#include "multirobot/plan_check.h"

#include <sstream>

namespace sMovra
{

namespace
{

// Why verify_Move refused the move, in the order verify_Move tests.
std::string sExplain_RefusedMove(const sUndirectedGraph& graph, const sRobotArrangement& arrangement,
                                 const sMultirobotSolution::Move& move)
{
    sInt_32 robot_id = move.m_robot_id;
    sInt_32 destination = move.m_dest_vrtx_id;

    if (robot_id < 1 || robot_id > arrangement.get_RobotCount())
    {
        return "no such robot";
    }
    if (destination < 0 || destination >= arrangement.get_VertexCount())
    {
        return "no such destination vertex";
    }
    if (arrangement.get_VertexOccupancy(destination) != sRobotArrangement::VACANT_VERTEX)
    {
        return "destination occupied by robot " +
               std::to_string(arrangement.get_VertexOccupancy(destination));
    }
    sInt_32 location = arrangement.get_RobotLocation(robot_id);
    if (location < 0 || arrangement.get_VertexOccupancy(location) != robot_id)
    {
        return "robot stands on no vertex";
    }
    if (!graph.is_Adjacent(location, destination))
    {
        return "robot stands on " + std::to_string(location) + ", which is not adjacent to the destination";
    }
    return "refused by verify_Move";
}

} // namespace

std::string sFind_PlanFault(const sUndirectedGraph& graph, const sRobotArrangement& initial,
                            const sRobotArrangement& goal, const sMultirobotSolution& solution)
{
    sRobotArrangement current = initial;

    for (size_t step = 0; step < solution.m_Steps.size(); ++step)
    {
        sInt_32 position = 0;
        for (const sMultirobotSolution::Move& move : solution.m_Steps[step].m_Moves)
        {
            std::string fault;
            if (!current.verify_Move(move.m_robot_id, move.m_dest_vrtx_id, graph))
            {
                fault = sExplain_RefusedMove(graph, current, move);
            }
            else if (current.get_RobotLocation(move.m_robot_id) != move.m_src_vrtx_id)
            {
                fault = "robot stands on " + std::to_string(current.get_RobotLocation(move.m_robot_id)) +
                        ", not on the move's source";
            }
            if (!fault.empty())
            {
                std::ostringstream reason;
                reason << "step " << step << ", move " << position << " (robot " << move.m_robot_id << ": "
                       << move.m_src_vrtx_id << "->" << move.m_dest_vrtx_id << "): " << fault;
                return reason.str();
            }
            // Placing by hand keeps the phase counters out of the check.
            current.remove_Robot(move.m_robot_id);
            current.place_Robot(move.m_robot_id, move.m_dest_vrtx_id);
            ++position;
        }
    }
    if (current.get_RobotCount() != goal.get_RobotCount())
    {
        return "the goal has " + std::to_string(goal.get_RobotCount()) + " robots, the plan " +
               std::to_string(current.get_RobotCount());
    }
    for (sInt_32 robot_id = 1; robot_id <= current.get_RobotCount(); ++robot_id)
    {
        if (current.get_RobotLocation(robot_id) != goal.get_RobotLocation(robot_id))
        {
            return "robot " + std::to_string(robot_id) + " ends on " +
                   std::to_string(current.get_RobotLocation(robot_id)) + ", its goal is " +
                   std::to_string(goal.get_RobotLocation(robot_id));
        }
    }
    return "";
}

} // namespace sMovra
