#include "exchange/plan_verdict.h"

#include "exchange/vertex_names.h"

namespace sMovra
{

namespace
{

// Why the move cannot be made on the arrangement; "" when it can.
std::string explain_Move(const sUndirectedGraph& graph, const sRobotArrangement& current,
                         const sMultirobotSolution::Move& move, const sVertexNames& names)
{
    const sInt_32 robot = move.m_robot_id, origin = move.m_src_vrtx_id, target = move.m_dest_vrtx_id;
    const sInt_32 vertex_count = graph.get_VertexCount();
    if (robot < 1 || robot > current.get_RobotCount())
    {
        return "no robot " + std::to_string(robot) + " (the instance has " + std::to_string(current.get_RobotCount()) +
               ")";
    }
    if (origin < 0 || origin >= vertex_count || target < 0 || target >= vertex_count)
    {
        return "no vertex " + std::to_string(origin < 0 || origin >= vertex_count ? origin : target) +
               " (the vertices are 0 to " + std::to_string(vertex_count - 1) + ")";
    }
    const sInt_32 location = current.get_RobotLocation(robot);
    if (location < 0)
    {
        return "robot " + std::to_string(robot) + " stands on no vertex";
    }
    if (location != origin)
    {
        return "robot " + std::to_string(robot) + " stands on " + names.name(location) +
               ", not on the move's origin " + names.name(origin);
    }
    if (!graph.is_Adjacent(origin, target))
    {
        return names.name(origin) + " and " + names.name(target) + " are not adjacent";
    }
    const sInt_32 occupant = current.get_VertexOccupancy(target);
    if (occupant != sRobotArrangement::VACANT_VERTEX)
    {
        return names.name(target) + " is taken by robot " + std::to_string(occupant);
    }
    return "";
}

} // namespace

std::string sFind_NamedPlanFault(const sGridInstance& grid, const sMultirobotSolution& solution)
{
    const sUndirectedGraph& graph = grid.m_instance.m_environment;
    const sRobotArrangement& goal = grid.m_instance.m_goal_arrangement;
    const sVertexNames names(grid);
    sRobotArrangement current = grid.m_instance.m_initial_arrangement;
    for (size_t step = 0; step < solution.m_Steps.size(); ++step)
    {
        sInt_32 position = 0;
        for (const sMultirobotSolution::Move& move : solution.m_Steps[step].m_Moves)
        {
            const std::string fault = explain_Move(graph, current, move, names);
            if (!fault.empty())
            {
                return "step " + std::to_string(step) + ", move " + std::to_string(position) + " (robot " +
                       std::to_string(move.m_robot_id) + ": " + std::to_string(move.m_src_vrtx_id) + "->" +
                       std::to_string(move.m_dest_vrtx_id) + "): " + fault;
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
    for (sInt_32 robot = 1; robot <= current.get_RobotCount(); ++robot)
    {
        if (current.get_RobotLocation(robot) != goal.get_RobotLocation(robot))
        {
            return "robot " + std::to_string(robot) + " ends on " + names.name(current.get_RobotLocation(robot)) +
                   ", its goal is " + names.name(goal.get_RobotLocation(robot));
        }
    }
    return "";
}

} // namespace sMovra
