/*
 * Judges a plan by replaying it move by move and words what is wrong with it. The replay is driven
 * by sReplay_Plan, which is handed two callbacks: one explains why a move cannot be made on the
 * arrangement it receives, the other turns a vertex id into text. An empty explanation means the
 * move can be made.
 */
#include "exchange/plan_verdict.h"

#include "exchange/vertex_names.h"
#include "multirobot/plan_replay.h"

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
    // The range tests come first because the robot and both vertices serve as lookup keys below.
    if (robot < 1 || robot > current.get_RobotCount())
    {
        return "no robot " + std::to_string(robot) + " (the instance has " + std::to_string(current.get_RobotCount()) +
               ")";
    }
    if (origin < 0 || origin >= vertex_count || target < 0 || target >= vertex_count)
    {
        // When both ends are out of range the origin is the one named: origin -1 with target 99
        // gives "no vertex -1".
        return "no vertex " + std::to_string(origin < 0 || origin >= vertex_count ? origin : target) +
               " (the vertices are 0 to " + std::to_string(vertex_count - 1) + ")";
    }
    const sInt_32 location = current.get_RobotLocation(robot);
    if (location < 0)
    {
        return "robot " + std::to_string(robot) + " stands on no vertex";
    }
    // Tested before adjacency, so a robot on (1,1) told to go from (3,3) to (3,9) is reported for
    // its origin.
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
    const sVertexNames names(grid);
    return sReplay_Plan(
        grid.m_instance.m_initial_arrangement, grid.m_instance.m_goal_arrangement, solution,
        [&](const sRobotArrangement& current, const sMultirobotSolution::Move& move)
        { return explain_Move(graph, current, move, names); },
        [&](sInt_32 vertex) { return names.name(vertex); });
}

} // namespace sMovra
