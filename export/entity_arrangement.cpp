/*
 * Keeps two arrays in step, one giving each entity's vertex and one giving each vertex's entity.
 * Every change goes through a range and occupancy test first, then writes both arrays, so a
 * rejected call leaves them untouched. Moving is built from the same test followed by a removal
 * and a placement. Reads outside the ranges answer with the "nowhere" or "vacant" value instead of
 * indexing the arrays.
 */
#include "export/entity_arrangement.h"

namespace sMovra
{

sEntityArrangement::sEntityArrangement() {}

// One extra location slot lets entity numbers from 1 serve directly as indices. Three entities
// give four slots; zero entities still give one, so the count reads 0 and not -1.
sEntityArrangement::sEntityArrangement(sInt_32 vertex_count, sInt_32 entity_count)
    : m_entity_Locations(entity_count >= 0 ? entity_count + 1 : 0, UNDEFINED_LOCATION),
      m_vertex_Occupancy(vertex_count > 0 ? vertex_count : 0, VACANT_VERTEX)
{
}

bool sEntityArrangement::operator==(const sEntityArrangement& arrangement) const
{
    return m_entity_Locations == arrangement.m_entity_Locations;
}

bool sEntityArrangement::operator<(const sEntityArrangement& arrangement) const
{
    // Vector order is lexicographic, so the lowest-numbered entity whose location differs decides,
    // and an entity standing nowhere (-1) sorts before one on a vertex.
    return m_entity_Locations < arrangement.m_entity_Locations;
}

sInt_32 sEntityArrangement::get_EntityCount() const
{
    return static_cast<sInt_32>(m_entity_Locations.size()) - 1;
}

sInt_32 sEntityArrangement::get_VertexCount() const
{
    return static_cast<sInt_32>(m_vertex_Occupancy.size());
}

bool sEntityArrangement::is_Entity(sInt_32 entity) const
{
    return entity >= 1 && entity <= get_EntityCount();
}

bool sEntityArrangement::is_Vertex(sInt_32 vertex) const
{
    return vertex >= 0 && vertex < get_VertexCount();
}

sInt_32 sEntityArrangement::get_EntityLocation(sInt_32 entity) const
{
    return is_Entity(entity) ? m_entity_Locations[entity] : UNDEFINED_LOCATION;
}

sInt_32 sEntityArrangement::get_VertexOccupancy(sInt_32 vertex) const
{
    return is_Vertex(vertex) ? m_vertex_Occupancy[vertex] : VACANT_VERTEX;
}

sInt_32 sEntityArrangement::check_Move(sInt_32 entity, sInt_32 vertex) const
{
    if (!is_Entity(entity) || !is_Vertex(vertex))
    {
        return RESULT_OUT_OF_RANGE;
    }
    sInt_32 occupant = m_vertex_Occupancy[vertex];
    // An entity's own vertex counts as free for it, which makes a move to where it already stands
    // succeed without effect.
    if (occupant != VACANT_VERTEX && occupant != entity)
    {
        return RESULT_CONFLICT;
    }
    return RESULT_OK;
}

sInt_32 sEntityArrangement::place_Entity(sInt_32 entity, sInt_32 vertex)
{
    sInt_32 result = check_Move(entity, vertex);
    if (result != RESULT_OK)
    {
        return result;
    }
    sInt_32 location = m_entity_Locations[entity];
    if (location != UNDEFINED_LOCATION && location != vertex)
    {
        return RESULT_CONFLICT;
    }
    m_entity_Locations[entity] = vertex;
    m_vertex_Occupancy[vertex] = entity;
    return RESULT_OK;
}

sInt_32 sEntityArrangement::remove_Entity(sInt_32 entity)
{
    if (!is_Entity(entity))
    {
        return RESULT_OUT_OF_RANGE;
    }
    sInt_32 location = m_entity_Locations[entity];
    // False for an entity that stands nowhere, since -1 is no vertex id; the occupancy array is
    // then left alone.
    if (is_Vertex(location))
    {
        m_vertex_Occupancy[location] = VACANT_VERTEX;
    }
    m_entity_Locations[entity] = UNDEFINED_LOCATION;
    return RESULT_OK;
}

sInt_32 sEntityArrangement::clean_Vertex(sInt_32 vertex)
{
    if (!is_Vertex(vertex))
    {
        return RESULT_OUT_OF_RANGE;
    }
    sInt_32 occupant = m_vertex_Occupancy[vertex];
    if (is_Entity(occupant))
    {
        m_entity_Locations[occupant] = UNDEFINED_LOCATION;
    }
    m_vertex_Occupancy[vertex] = VACANT_VERTEX;
    return RESULT_OK;
}

sInt_32 sEntityArrangement::move_Entity(sInt_32 entity, sInt_32 vertex)
{
    sInt_32 result = check_Move(entity, vertex);
    if (result != RESULT_OK)
    {
        return result;
    }
    // The removal has to come first, because place_Entity refuses an entity that still stands on
    // another vertex. The test above has already passed, so the placement cannot fail after the
    // entity was lifted.
    remove_Entity(entity);
    return place_Entity(entity, vertex);
}

void sEntityArrangement::to_Screen(const std::string& indent) const
{
    to_Stream(stdout, indent);
}

void sEntityArrangement::to_Stream(FILE* output, const std::string& indent) const
{
    std::fprintf(output, "%sEntity arrangement: (|R| = %ld, |V| = %ld) [\n", indent.c_str(),
                 static_cast<long>(get_EntityCount()), static_cast<long>(get_VertexCount()));
    std::fprintf(output, "%s%s entity locations: {", indent.c_str(), sMOVRA_INDENT.c_str());
    for (sInt_32 entity = 1; entity <= get_EntityCount(); ++entity)
    {
        std::fprintf(output, "%d#%d ", entity, m_entity_Locations[entity]);
    }
    std::fprintf(output, "}\n");
    std::fprintf(output, "%s%s vertex occupancy: {", indent.c_str(), sMOVRA_INDENT.c_str());
    for (sInt_32 vertex = 0; vertex < get_VertexCount(); ++vertex)
    {
        // Both lists print entity#vertex: entity 2 on vertex 7 shows as "2#7" in each, and a
        // vacant vertex 5 as "0#5".
        std::fprintf(output, "%d#%d ", m_vertex_Occupancy[vertex], vertex);
    }
    std::fprintf(output, "}\n");
    std::fprintf(output, "%s]\n", indent.c_str());
}

} // namespace sMovra
