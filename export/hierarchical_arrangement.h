#ifndef MOVRA_EXPORT_HIERARCHICAL_ARRANGEMENT_H
#define MOVRA_EXPORT_HIERARCHICAL_ARRANGEMENT_H

// Objects and agents on the same vertices: a vertex may hold one object and
// one agent at once. Agents move alone or carry the object under them.

#include "export/entity_arrangement.h"

#include <string>

namespace sMovra
{

class sHierarchicalArrangement
{
public:
    sHierarchicalArrangement();
    sHierarchicalArrangement(sInt_32 vertex_count, sInt_32 object_count, sInt_32 agent_count);
    sHierarchicalArrangement(const sEntityArrangement& object_arrangement,
                             const sEntityArrangement& agent_arrangement);

    sInt_32 get_VertexCount() const; // of the object arrangement
    sInt_32 get_ObjectCount() const;
    sInt_32 get_AgentCount() const;
    sInt_32 get_ObjectLocation(sInt_32 object) const;
    sInt_32 get_AgentLocation(sInt_32 agent) const;
    // The object and the agent on the vertex, 0 for none (and for a vertex id out of range).
    void get_VertexOccupancy(sInt_32 vertex, sInt_32& object, sInt_32& agent) const;

    // The single-entity operations return the codes of sEntityArrangement.
    sInt_32 place_Object(sInt_32 object, sInt_32 vertex);
    sInt_32 remove_Object(sInt_32 object);
    sInt_32 place_Agent(sInt_32 agent, sInt_32 vertex);
    sInt_32 remove_Agent(sInt_32 agent);
    // Cleans the vertex of its object and its agent; out of range in either
    // arrangement, nothing is cleaned.
    sInt_32 clean_Vertex(sInt_32 vertex);
    // The agent moves alone; an object on its old vertex stays there.
    sInt_32 move_Agent(sInt_32 agent, sInt_32 vertex);

    // The agent carries the object standing on its vertex to the target.
    // Pre: an object stands on the agent's vertex (else RESULT_NO_PARTNER) and
    // the target holds no other agent and no other object (else RESULT_CONFLICT).
    // Every test is made before anything changes, so a rejected move changes nothing.
    sInt_32 move_AgentCombined(sInt_32 agent, sInt_32 vertex);
    // The object travels with the agent standing on its vertex; the same
    // preconditions with the roles exchanged.
    sInt_32 move_ObjectCombined(sInt_32 object, sInt_32 vertex);

    virtual void to_Screen(const std::string& indent = "") const;
    void to_Stream(FILE* output, const std::string& indent = "") const;

private:
    // Moves an object and an agent that stand on one vertex to the target together.
    sInt_32 move_Pair(sInt_32 object, sInt_32 agent, sInt_32 vertex);

protected:
    sEntityArrangement m_object_arrangement;
    sEntityArrangement m_agent_arrangement;
};

} // namespace sMovra

#endif
