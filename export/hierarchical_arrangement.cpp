/*
 * Holds two separate entity arrangements over the same vertex ids, one for objects and one for
 * agents, and forwards single-entity work to the one concerned. Because neither knows of the
 * other, an object and an agent can share a vertex without conflict. Combined moves first look up
 * the partner on the mover's vertex, then test the target in both arrangements, and only then
 * change either.
 */
#include "export/hierarchical_arrangement.h"

namespace sMovra
{

sHierarchicalArrangement::sHierarchicalArrangement() {}

sHierarchicalArrangement::sHierarchicalArrangement(sInt_32 vertex_count, sInt_32 object_count,
                                                   sInt_32 agent_count)
    : m_object_arrangement(vertex_count, object_count), m_agent_arrangement(vertex_count, agent_count)
{
}

// The vertex counts of the two arrangements are not compared here, which is why later operations
// test a vertex id against both.
sHierarchicalArrangement::sHierarchicalArrangement(const sEntityArrangement& object_arrangement,
                                                   const sEntityArrangement& agent_arrangement)
    : m_object_arrangement(object_arrangement), m_agent_arrangement(agent_arrangement)
{
}

sInt_32 sHierarchicalArrangement::get_VertexCount() const
{
    return m_object_arrangement.get_VertexCount();
}

sInt_32 sHierarchicalArrangement::get_ObjectCount() const
{
    return m_object_arrangement.get_EntityCount();
}

sInt_32 sHierarchicalArrangement::get_AgentCount() const
{
    return m_agent_arrangement.get_EntityCount();
}

sInt_32 sHierarchicalArrangement::get_ObjectLocation(sInt_32 object) const
{
    return m_object_arrangement.get_EntityLocation(object);
}

sInt_32 sHierarchicalArrangement::get_AgentLocation(sInt_32 agent) const
{
    return m_agent_arrangement.get_EntityLocation(agent);
}

void sHierarchicalArrangement::get_VertexOccupancy(sInt_32 vertex, sInt_32& object, sInt_32& agent) const
{
    object = m_object_arrangement.get_VertexOccupancy(vertex);
    agent = m_agent_arrangement.get_VertexOccupancy(vertex);
}

sInt_32 sHierarchicalArrangement::place_Object(sInt_32 object, sInt_32 vertex)
{
    return m_object_arrangement.place_Entity(object, vertex);
}

sInt_32 sHierarchicalArrangement::remove_Object(sInt_32 object)
{
    return m_object_arrangement.remove_Entity(object);
}

sInt_32 sHierarchicalArrangement::place_Agent(sInt_32 agent, sInt_32 vertex)
{
    return m_agent_arrangement.place_Entity(agent, vertex);
}

sInt_32 sHierarchicalArrangement::remove_Agent(sInt_32 agent)
{
    return m_agent_arrangement.remove_Entity(agent);
}

sInt_32 sHierarchicalArrangement::clean_Vertex(sInt_32 vertex)
{
    // Both ranges are tested before either side is cleaned; otherwise an id valid for objects only
    // would lose its object and still return an error.
    if (!m_object_arrangement.is_Vertex(vertex) || !m_agent_arrangement.is_Vertex(vertex))
    {
        return sEntityArrangement::RESULT_OUT_OF_RANGE;
    }
    m_object_arrangement.clean_Vertex(vertex);
    return m_agent_arrangement.clean_Vertex(vertex);
}

sInt_32 sHierarchicalArrangement::move_Agent(sInt_32 agent, sInt_32 vertex)
{
    return m_agent_arrangement.move_Entity(agent, vertex);
}

namespace
{

// The partner of a mover: the entity of the other arrangement on the mover's vertex.
sInt_32 find_Partner(const sEntityArrangement& movers, const sEntityArrangement& partners, sInt_32 mover,
                     sInt_32 vertex, sInt_32& partner)
{
    // The target must exist in both arrangements, as the pair will occupy it in both. This test
    // precedes the partner lookup, so a bad target gives RESULT_OUT_OF_RANGE even when there is no
    // partner.
    if (!movers.is_Entity(mover) || !movers.is_Vertex(vertex) || !partners.is_Vertex(vertex))
    {
        return sEntityArrangement::RESULT_OUT_OF_RANGE;
    }
    // A mover that stands nowhere needs no test of its own: its location -1 is out of range, the
    // lookup answers VACANT_VERTEX, and the result is RESULT_NO_PARTNER.
    partner = partners.get_VertexOccupancy(movers.get_EntityLocation(mover));
    return partner == sEntityArrangement::VACANT_VERTEX ? sEntityArrangement::RESULT_NO_PARTNER
                                                        : sEntityArrangement::RESULT_OK;
}

} // namespace

sInt_32 sHierarchicalArrangement::move_AgentCombined(sInt_32 agent, sInt_32 vertex)
{
    sInt_32 object = 0;
    sInt_32 result = find_Partner(m_agent_arrangement, m_object_arrangement, agent, vertex, object);
    return result == sEntityArrangement::RESULT_OK ? move_Pair(object, agent, vertex) : result;
}

sInt_32 sHierarchicalArrangement::move_ObjectCombined(sInt_32 object, sInt_32 vertex)
{
    sInt_32 agent = 0;
    // The arrangements swap roles here compared with move_AgentCombined, while move_Pair still
    // takes the object first.
    sInt_32 result = find_Partner(m_object_arrangement, m_agent_arrangement, object, vertex, agent);
    return result == sEntityArrangement::RESULT_OK ? move_Pair(object, agent, vertex) : result;
}

sInt_32 sHierarchicalArrangement::move_Pair(sInt_32 object, sInt_32 agent, sInt_32 vertex)
{
    // Both targets are tested before anything moves. Say object 4 and agent 2 go from vertex 7 to
    // 9, where agent 5 stands: the object's test passes, the agent's gives RESULT_CONFLICT, and
    // object 4 is still on 7.
    sInt_32 result = m_object_arrangement.check_Move(object, vertex);
    if (result == sEntityArrangement::RESULT_OK)
    {
        result = m_agent_arrangement.check_Move(agent, vertex);
    }
    if (result != sEntityArrangement::RESULT_OK)
    {
        return result;
    }
    // The result can be dropped because check_Move has just accepted this same move, and moving
    // the object does not affect the agents' arrangement.
    m_object_arrangement.move_Entity(object, vertex);
    return m_agent_arrangement.move_Entity(agent, vertex);
}

void sHierarchicalArrangement::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sHierarchicalArrangement::to_Stream(FILE* output, const std::string& indent) const
{
    const std::string nested = indent + sMOVRA_INDENT + sMOVRA_INDENT;
    std::fprintf(output, "%sHierarchical arrangement: [\n", indent.c_str());
    std::fprintf(output, "%s%sObjects:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_object_arrangement.to_Stream(output, nested);
    std::fprintf(output, "%s%sAgents:\n", indent.c_str(), sMOVRA_INDENT.c_str());
    m_agent_arrangement.to_Stream(output, nested);
    std::fprintf(output, "%s]\n", indent.c_str());
}

} // namespace sMovra
