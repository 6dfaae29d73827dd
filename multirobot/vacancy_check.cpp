/*
 * Replays a plan on a copy of the initial occupancy and describes the first move that breaks the
 * rule of simultaneous moves. Each step has two phases: its moves are all judged against the
 * unchanged occupancy, then all applied. The combined check asks the ordinary plan check first and
 * this one only when that finds nothing.
 */
#include "multirobot/vacancy_check.h"

#include "multirobot/plan_check.h"

#include <vector>

namespace sMovra
{

std::string sFind_FollowingMove(const sRobotArrangement& initial, const sMultirobotSolution& solution)
{
    std::vector<sInt_32> occupancy = initial.m_vertex_Occupancy;       // at the start of the step
    std::vector<size_t> moved_in(initial.m_robot_Locations.size(), 0); // step + 1 of a robot's latest move
    // Storing step + 1 lets 0 mean never, and marks of earlier steps no longer match, so nothing
    // is cleared between steps.
    std::vector<size_t> entered_in(occupancy.size(), 0);               // step + 1 of a vertex's latest entry

    for (size_t step = 0; step < solution.m_Steps.size(); ++step)
    {
        const std::list<sMultirobotSolution::Move>& moves = solution.m_Steps[step].m_Moves;
        sInt_32 position = 0;
        for (const sMultirobotSolution::Move& move : moves)
        {
            std::string fault;
            // This test comes first because the later ones use both ids as indices.
            if (move.m_robot_id < 1 || static_cast<size_t>(move.m_robot_id) >= moved_in.size() ||
                move.m_dest_vrtx_id < 0 || static_cast<size_t>(move.m_dest_vrtx_id) >= occupancy.size())
            {
                fault = "no such robot or vertex";
            }
            else if (moved_in[move.m_robot_id] == step + 1)
            {
                fault = "the robot moves twice in the step";
            }
            else if (entered_in[move.m_dest_vrtx_id] == step + 1)
            {
                // The order of the two moves does not matter; the later one in the list is
                // reported.
                fault = "another robot enters the destination in the same step";
            }
            else if (occupancy[move.m_dest_vrtx_id] != sRobotArrangement::VACANT_VERTEX)
            {
                // If robot 1 goes 4->5 and robot 2 goes 3->4 in one step, vertex 4 still holds 1
                // here, so robot 2's move fails. A move onto the robot's own vertex fails
                // likewise.
                fault = "robot " + std::to_string(occupancy[move.m_dest_vrtx_id]) +
                        " stands on the destination at the start of the step";
            }
            if (!fault.empty())
            {
                return "step " + std::to_string(step) + ", move " + std::to_string(position) + " (robot " +
                       std::to_string(move.m_robot_id) + ": " + std::to_string(move.m_src_vrtx_id) + "->" +
                       std::to_string(move.m_dest_vrtx_id) + "): " + fault;
            }
            moved_in[move.m_robot_id] = step + 1;
            entered_in[move.m_dest_vrtx_id] = step + 1;
            ++position;
        }
        // The step takes effect as a whole.
        for (const sMultirobotSolution::Move& move : moves)
        {
            // The source was not range-checked above, and a vertex is vacated only by the robot
            // standing on it.
            if (move.m_src_vrtx_id >= 0 && static_cast<size_t>(move.m_src_vrtx_id) < occupancy.size() &&
                occupancy[move.m_src_vrtx_id] == move.m_robot_id)
            {
                occupancy[move.m_src_vrtx_id] = sRobotArrangement::VACANT_VERTEX;
            }
        }
        for (const sMultirobotSolution::Move& move : moves)
        {
            occupancy[move.m_dest_vrtx_id] = move.m_robot_id;
        }
    }
    return "";
}

std::string sFind_StrictPlanFault(const sMultirobotInstance& instance, const sMultirobotSolution& solution)
{
    const std::string fault = sFind_PlanFault(instance.m_environment, instance.m_initial_arrangement,
                                              instance.m_goal_arrangement, solution);
    return fault.empty() ? sFind_FollowingMove(instance.m_initial_arrangement, solution) : fault;
}

} // namespace sMovra
