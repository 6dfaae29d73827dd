/*
 * Estimates the remaining effort of robots in three ways: always zero, a count of robots off their
 * goal, or summed hop distances. The first two keep no state, so their setup does nothing. The
 * distance estimate reads a table tied to one instance's graph, so its setup must run before any
 * lookup. Estimates for whole arrangements walk both location arrays in step, so the goal array
 * must be at least as long as the current one.
 */
#include "search/astar_heuristic.h"

#include <cstdio>

namespace sMovra
{

void sAstarHeuristic_Trivial::setup_Instance(const sMultirobotInstance&) {}

sInt_32 sAstarHeuristic_Trivial::calc_Heuristic(sInt_32, sInt_32) const
{
    return 0;
}

sInt_32 sAstarHeuristic_Trivial::calc_Heuristic(const sRobotArrangement&, const sRobotArrangement&) const
{
    return 0;
}

void sAstarHeuristic_Placement::setup_Instance(const sMultirobotInstance&) {}

sInt_32 sAstarHeuristic_Placement::calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const
{
    return vertex_id != goal_vertex_id ? 1 : 0;
}

sInt_32 sAstarHeuristic_Placement::calc_Heuristic(const sRobotArrangement& current,
                                                  const sRobotArrangement& goal) const
{
    const std::vector<sInt_32>& locations = current.m_robot_Locations;
    const std::vector<sInt_32>& goal_locations = goal.m_robot_Locations;
    // Index 0 is a placeholder, not a robot. The size is cast before the subtraction, so an empty
    // array gives -1 and the loop does not run.
    sInt_32 robot_count = static_cast<sInt_32>(locations.size()) - 1;
    // Counts down from all robots misplaced: with three robots and one at its goal, 3 becomes 2.
    sInt_32 misplaced = robot_count;

    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        if (locations[robot_id] == goal_locations[robot_id])
        {
            --misplaced;
        }
    }
    return misplaced;
}

void sAstarHeuristic_Distance::setup_Instance(const sMultirobotInstance& instance)
{
    // The graph goes in before the targets, which are vertices of it.
    m_distance_Matrix.setup_Graph(instance.m_environment);
    const std::vector<sInt_32>& goal_locations = instance.m_goal_arrangement.m_robot_Locations;
    for (size_t robot_id = 1; robot_id < goal_locations.size(); ++robot_id)
    {
        // A negative location names no vertex, so it gets no row.
        if (goal_locations[robot_id] >= 0)
        {
            m_distance_Matrix.add_Target(goal_locations[robot_id]);
        }
    }
}

sInt_32 sAstarHeuristic_Distance::calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const
{
    // Hops are symmetric, and the goals' rows are the ones computed in advance.
    return m_distance_Matrix.get_Distance(vertex_id, goal_vertex_id);
}

sInt_32 sAstarHeuristic_Distance::calc_Heuristic(const sRobotArrangement& current,
                                                 const sRobotArrangement& goal) const
{
    const std::vector<sInt_32>& locations = current.m_robot_Locations;
    const std::vector<sInt_32>& goal_locations = goal.m_robot_Locations;
    sInt_32 robot_count = static_cast<sInt_32>(locations.size()) - 1;
    sInt_32 distance = 0;

    for (sInt_32 robot_id = 1; robot_id <= robot_count; ++robot_id)
    {
        // An unreachable goal lowers the sum by one: distances 3 and 2 with one unreachable goal
        // give 4.
        distance += m_distance_Matrix.get_Distance(locations[robot_id], goal_locations[robot_id]);
    }
    return distance;
}

void sAstarHeuristic_Distance::to_String_matrix(const std::string& indent) const
{
    printf("%sDistance matrix:\n", indent.c_str());
    printf("%s\t", indent.c_str());
    // Every row has one entry per vertex; rows not needed before are
    // computed (and kept) for the print.
    sInt_32 vertex_count = static_cast<sInt_32>(m_distance_Matrix.size());
    for (sInt_32 column = 0; column < vertex_count; ++column)
    {
        printf("%d\t", column);
    }
    printf("\n");
    for (sInt_32 row = 0; row < vertex_count; ++row)
    {
        printf("%s%d:\t", indent.c_str(), row);
        for (sInt_32 distance : m_distance_Matrix[row])
        {
            printf("%d\t", distance);
        }
        printf("\n");
    }
}

} // namespace sMovra
