/*
 * Keeps robot positions in two arrays that mirror each other, robot to vertex and vertex to robot,
 * so that either question is answered by one lookup. Placing, removing, cleaning and moving write
 * both sides and rely on them agreeing beforehand. verify_Move changes nothing and tests its
 * arguments, which makes it the question to ask before move_Robot.
 */
#include "multirobot/robot_arrangement.h"

#include "foundation/phase_statistics.h"

namespace sMovra
{

sRobotArrangement::sRobotArrangement() {}

// The extra entry lets robot numbers, which start at 1, serve directly as indices; vertices start
// at 0 and need none.
sRobotArrangement::sRobotArrangement(sInt_32 vertex_count, sInt_32 robot_count)
    : m_robot_Locations(robot_count + 1, UNDEFINED_LOCATION), m_vertex_Occupancy(vertex_count, VACANT_VERTEX)
{
}

bool sRobotArrangement::operator==(const sRobotArrangement& arrangement) const
{
    for (size_t r = 0; r < m_robot_Locations.size(); ++r)
    {
        if (m_robot_Locations[r] != arrangement.m_robot_Locations[r])
        {
            return false;
        }
    }
    return true;
}

bool sRobotArrangement::operator<(const sRobotArrangement& arrangement) const
{
    for (size_t r = 0; r < m_robot_Locations.size(); ++r)
    {
        // The first robot that differs decides: locations 3, 5 sort before 3, 7, and a robot on no
        // vertex (-1) sorts before one that stands on a vertex.
        if (m_robot_Locations[r] != arrangement.m_robot_Locations[r])
        {
            return m_robot_Locations[r] < arrangement.m_robot_Locations[r];
        }
    }
    return false;
}

sInt_32 sRobotArrangement::get_RobotCount() const
{
    // Entry 0 is not a robot. The cast comes before the subtraction, so an empty array gives -1 in
    // signed arithmetic.
    return static_cast<sInt_32>(m_robot_Locations.size()) - 1;
}

sInt_32 sRobotArrangement::get_VertexCount() const
{
    return static_cast<sInt_32>(m_vertex_Occupancy.size());
}

sInt_32 sRobotArrangement::get_RobotLocation(sInt_32 robot_id) const
{
    return m_robot_Locations[robot_id];
}

sInt_32 sRobotArrangement::get_VertexOccupancy(sInt_32 vertex_id) const
{
    return m_vertex_Occupancy[vertex_id];
}

void sRobotArrangement::place_Robot(sInt_32 robot_id, sInt_32 vertex_id)
{
    m_robot_Locations[robot_id] = vertex_id;
    m_vertex_Occupancy[vertex_id] = robot_id;
}

void sRobotArrangement::remove_Robot(sInt_32 robot_id)
{
    // The vertex is found through the robot's location, so it must be vacated before that location
    // is overwritten.
    m_vertex_Occupancy[m_robot_Locations[robot_id]] = VACANT_VERTEX;
    m_robot_Locations[robot_id] = UNDEFINED_LOCATION;
}

void sRobotArrangement::clean_Vertex(sInt_32 vertex_id)
{
    // A vacant vertex names robot 0, so this rewrites the placeholder with
    // the value it already holds.
    m_robot_Locations[m_vertex_Occupancy[vertex_id]] = UNDEFINED_LOCATION;
    // This comes last because the line above finds the robot through this entry.
    m_vertex_Occupancy[vertex_id] = VACANT_VERTEX;
}

void sRobotArrangement::move_Robot(sInt_32 robot_id, sInt_32 dest_vertex_id)
{
    // Vacating comes before the destination is written: for a move onto the robot's own vertex,
    // the reverse order would leave that vertex marked vacant under it. Going from 4 to 7, vertex
    // 4 becomes 0 and vertex 7 takes the robot's number.
    m_vertex_Occupancy[m_robot_Locations[robot_id]] = VACANT_VERTEX;
    m_robot_Locations[robot_id] = dest_vertex_id;
    m_vertex_Occupancy[dest_vertex_id] = robot_id;
    // A replay that must not show in the statistics uses remove_Robot and place_Robot instead.
    ++s_GlobalPhaseStatistics.get_CurrentPhase()->m_move_Executions;
}

bool sRobotArrangement::verify_Move(sInt_32 robot_id, sInt_32 dest_vertex_id,
                                    const sUndirectedGraph& graph) const
{
    // Entry 0 exists in the array but is no robot, hence the lower bound 1. This and the next
    // range test must precede the array accesses below.
    if (robot_id < 1 || robot_id >= static_cast<sInt_32>(m_robot_Locations.size()))
    {
        return false;
    }
    if (dest_vertex_id < 0 || dest_vertex_id >= get_VertexCount())
    {
        return false;
    }
    if (m_vertex_Occupancy[dest_vertex_id] != VACANT_VERTEX)
    {
        return false;
    }
    const sInt_32 source_vertex_id = m_robot_Locations[robot_id];
    // The first half keeps -1 from being used as an index; the second demands that both arrays
    // agree on where the robot stands.
    if (source_vertex_id == UNDEFINED_LOCATION || m_vertex_Occupancy[source_vertex_id] != robot_id)
    {
        return false;
    }
    return graph.is_Adjacent(source_vertex_id, dest_vertex_id);
}

void sRobotArrangement::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sRobotArrangement::to_Stream(FILE* output, const std::string& indent) const
{
    std::fprintf(output, "%sRobot arrangement: (|R| = %ld, |V| = %ld) [\n", indent.c_str(),
                 static_cast<long>(get_RobotCount()), static_cast<long>(get_VertexCount()));
    std::fprintf(output, "%s%s robot locations: {", indent.c_str(), sMOVRA_INDENT.c_str());
    for (size_t r = 1; r < m_robot_Locations.size(); ++r)
    {
        // Both lists print robot#vertex, so 2#5 means the same in each; a robot on no vertex shows
        // as 2#-1, a vacant vertex 5 as 0#5.
        std::fprintf(output, "%d#%d ", static_cast<int>(r), m_robot_Locations[r]);
    }
    std::fprintf(output, "}\n");
    std::fprintf(output, "%s%s vertex occupancy: {", indent.c_str(), sMOVRA_INDENT.c_str());
    for (size_t v = 0; v < m_vertex_Occupancy.size(); ++v)
    {
        std::fprintf(output, "%d#%d ", m_vertex_Occupancy[v], static_cast<int>(v));
    }
    std::fprintf(output, "}\n");
    std::fprintf(output, "%s]\n", indent.c_str());
}

sRobotArrangement sMake_Arrangement(sInt_32 vertex_count, const std::vector<sInt_32>& robot_locations)
{
    sRobotArrangement arrangement(vertex_count, static_cast<sInt_32>(robot_locations.size()));
    for (size_t r = 0; r < robot_locations.size(); ++r)
    {
        // Locations {4, 2} put robot 1 on vertex 4 and robot 2 on vertex 2. A repeated vertex
        // would leave two robots located there, with only the later one in the occupancy.
        arrangement.place_Robot(static_cast<sInt_32>(r) + 1, robot_locations[r]);
    }
    return arrangement;
}

} // namespace sMovra
