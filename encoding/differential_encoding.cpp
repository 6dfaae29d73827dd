/*
 * Builds the tables from which the differential encoding's constraints are visited, and starts the
 * writing of its formula. The constructor lays out one location identifier per robot and layer in
 * the context, then prepares start and goal vertices, optional hop distances, operand lists per
 * layer and case-split values per vertex. visit_Constraints only reads these tables, so both
 * passes meet the same constraints. The two sMultirobotInstance methods reach all this through
 * sWrite_CNFsat.
 */
#include "encoding/differential_encoding.h"

#include <algorithm>

#include "cnf/index.h"
#include "encoding/cnf_writer.h"

namespace sMovra
{

namespace
{

const sIndexableStateIdentifier& sLayOut_LocationIdentifier(const sMultirobotInstance& instance,
                                                            sMultirobotEncodingContext_CNFsat& context)
{
    // The identifier is stored in the context before it is registered, and the returned reference
    // points there, so the context must outlive its use. Robots count from 1, layers from 0.
    context.m_location_Identifier = sIndexableStateIdentifier(
        &context.m_variable_Store, "robot_location", instance.m_environment.get_VertexCount(),
        sIntegerScope(1, instance.m_initial_arrangement.get_RobotCount()), sIntegerScope(0, context.m_N_Layers - 1));
    context.register_TranslateIdentifier(context.m_location_Identifier);
    return context.m_location_Identifier;
}

} // namespace

sDifferentialEncoding::sDifferentialEncoding(const sMultirobotInstance& instance,
                                             sMultirobotEncodingContext_CNFsat& context, bool heuristic)
    : m_N_Layers(context.m_N_Layers), m_N_Vertices(instance.m_environment.get_VertexCount()),
      m_N_Robots(instance.m_initial_arrangement.get_RobotCount()), m_max_Degree(0),
      m_locations(sLayOut_LocationIdentifier(instance, context), 1, m_N_Robots, m_N_Layers)
{
    // Starts at 0, an id no constraint uses, so that both vectors can be indexed directly by robot
    // id.
    for (sInt_32 robot_id = 0; robot_id <= m_N_Robots; ++robot_id)
    {
        m_initial_Locations.push_back(instance.m_initial_arrangement.get_RobotLocation(robot_id));
        m_goal_Locations.push_back(instance.m_goal_arrangement.get_RobotLocation(robot_id));
    }
    if (heuristic)
    {
        std::vector<std::vector<sInt_32>> distances;
        instance.m_environment.calc_AllPairsShortestPaths(distances);
        // Robots skipped below keep an empty entry, which is_Excluded takes as "exclude nothing".
        m_start_Distances.resize(m_N_Robots + 1);
        m_goal_Distances.resize(m_N_Robots + 1);
        for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
        {
            sInt_32 initial = m_initial_Locations[robot_id];
            sInt_32 goal = m_goal_Locations[robot_id];
            // A robot without a start or a goal vertex has no distances to judge by.
            if (initial < 0 || initial >= m_N_Vertices || goal < 0 || goal >= m_N_Vertices)
            {
                continue;
            }
            m_start_Distances[robot_id] = distances[initial];
            for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
            {
                // Reads the column of the goal, not its row, so the distance runs from the vertex
                // to the goal.
                m_goal_Distances[robot_id].push_back(distances[vertex_id][goal]);
            }
        }
    }
    m_layer_Locations.resize(m_N_Layers);
    for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
    {
        for (sInt_32 robot_id = 1; robot_id <= m_N_Robots; ++robot_id)
        {
            m_layer_Locations[layer].push_back(m_locations.get(robot_id, layer));
        }
    }
    for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
    {
        const sVertex* vertex = instance.m_environment.get_Vertex(vertex_id);
        // The first entry is matched with the current layer, the second with staying put at the
        // next one. A vertex without neighbours still gets these two.
        std::vector<sInt_32> values = {vertex_id, vertex_id};
        for (sInt_32 position = 0; position < vertex->calc_NeighborCount(); ++position)
        {
            values.push_back(vertex->calc_NeighborID(position));
        }
        // Sizes the operand cache in visit_Constraints, which is indexed by degree.
        m_max_Degree = std::max(m_max_Degree, vertex->calc_NeighborCount());
        m_split_Values.push_back(values);
    }
}

sStateOperands sDifferentialEncoding::collect_Others(sInt_32 robot_id, sInt_32 layer) const
{
    sStateOperands others;
    others.reserve(m_N_Robots);
    for (sInt_32 other_id = 1; other_id <= m_N_Robots; ++other_id)
    {
        if (other_id != robot_id)
        {
            others.push_back(m_locations.get(other_id, layer));
        }
    }
    return others;
}

bool sDifferentialEncoding::is_Excluded(sInt_32 robot_id, sInt_32 layer, sInt_32 vertex_id) const
{
    if (m_start_Distances.empty() || m_start_Distances[robot_id].empty())
    {
        return false;
    }
    // Unreachable (-1) never excludes; the movement clauses keep the robot away.
    return m_start_Distances[robot_id][vertex_id] > layer ||
           m_goal_Distances[robot_id][vertex_id] > m_N_Layers - layer;
}

void sMultirobotInstance::to_Stream_DifferentialCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                       const std::string&, bool names) const
{
    // The encoding is constructed without the heuristic argument, so no position is excluded and
    // the distances are never computed.
    sWrite_CNFsat<sDifferentialEncoding>(fw, *this, context, sCNF_DIFFERENTIAL_TITLE, names);
}

void sMultirobotInstance::to_Stream_BijectionCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                    const std::string& indent, bool names) const
{
    // The mode must be switched before the call, so that counting and generating both run under
    // it. It is not switched back here.
    context.switchTo_AdvancedGeneratingMode();
    to_Stream_DifferentialCNFsat(fw, context, indent, names);
}

} // namespace sMovra
