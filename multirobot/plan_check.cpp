/*
 * Checks a plan by handing sReplay_Plan a rule for single moves and plain numbers as vertex names.
 * verify_Move decides; only when it refuses are its conditions walked through again to word the
 * reason. An accepted move must also name the vertex its robot really stands on, which verify_Move
 * is not told.
 */
#include "multirobot/plan_check.h"

#include "multirobot/plan_replay.h"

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

    // The range tests come first because both numbers index the arrangement's arrays further down.
    if (robot_id < 1 || robot_id > arrangement.get_RobotCount())
    {
        return "no such robot";
    }
    if (destination < 0 || destination >= arrangement.get_VertexCount())
    {
        return "no such destination vertex";
    }
    // A robot sent to the vertex it already stands on is caught here, and is then named as its own
    // obstacle.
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
    // Reached when verify_Move refuses for a reason not mirrored above, so a test added there
    // needs its message here.
    return "refused by verify_Move";
}

} // namespace

std::string sFind_PlanFault(const sUndirectedGraph& graph, const sRobotArrangement& initial,
                            const sRobotArrangement& goal, const sMultirobotSolution& solution)
{
    return sReplay_Plan(
        initial, goal, solution,
        [&](const sRobotArrangement& current, const sMultirobotSolution::Move& move) -> std::string
        {
            if (!current.verify_Move(move.m_robot_id, move.m_dest_vrtx_id, graph))
            {
                return sExplain_RefusedMove(graph, current, move);
            }
            // verify_Move has shown the robot number to be valid, so the lookup is in range. A
            // robot on 4 with the move 3->5 gets this far if 5 is vacant and adjacent to 4, and is
            // refused for its source.
            if (current.get_RobotLocation(move.m_robot_id) != move.m_src_vrtx_id)
            {
                return "robot stands on " + std::to_string(current.get_RobotLocation(move.m_robot_id)) +
                       ", not on the move's source";
            }
            return "";
        },
        [](sInt_32 vertex) { return std::to_string(vertex); });
}

} // namespace sMovra
