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
    sInt_32 robot_count = static_cast<sInt_32>(locations.size()) - 1;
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
    const sUndirectedGraph& graph = instance.m_environment;
    sInt_32 vertex_count = graph.get_VertexCount();

    m_distance_Matrix.clear();
    m_distance_Matrix.reserve(vertex_count);
    for (sInt_32 vertex_id = 0; vertex_id < vertex_count; ++vertex_id)
    {
        std::vector<sInt_32> row;
        graph.calc_SingleSourceShortestPaths(vertex_id, row);
        m_distance_Matrix.push_back(std::move(row));
    }
}

sInt_32 sAstarHeuristic_Distance::calc_Heuristic(sInt_32 vertex_id, sInt_32 goal_vertex_id) const
{
    // Hops are symmetric; reading the goal's row keeps one row in cache while
    // a robot is searched.
    return m_distance_Matrix[goal_vertex_id][vertex_id];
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
        distance += m_distance_Matrix[locations[robot_id]][goal_locations[robot_id]];
    }
    return distance;
}

void sAstarHeuristic_Distance::to_String_matrix(const std::string& indent) const
{
    printf("%sDistance matrix:\n", indent.c_str());
    printf("%s\t", indent.c_str());
    if (!m_distance_Matrix.empty())
    {
        for (size_t column = 0; column < m_distance_Matrix[0].size(); ++column)
        {
            printf("%d\t", static_cast<sInt_32>(column));
        }
    }
    printf("\n");
    for (size_t row = 0; row < m_distance_Matrix.size(); ++row)
    {
        printf("%s%d:\t", indent.c_str(), static_cast<sInt_32>(row));
        for (sInt_32 distance : m_distance_Matrix[row])
        {
            printf("%d\t", distance);
        }
        printf("\n");
    }
}

} // namespace sMovra
