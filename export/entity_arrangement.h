#ifndef MOVRA_EXPORT_ENTITY_ARRANGEMENT_H
#define MOVRA_EXPORT_ENTITY_ARRANGEMENT_H

// Placement of numbered entities (objects or agents) on the vertices of a
// graph: entity -> vertex and vertex -> entity, kept mutually consistent.

#include "foundation/definitions.h"

#include <cstdio>
#include <string>
#include <vector>

namespace sMovra
{

class sEntityArrangement
{
public:
    static constexpr sInt_32 UNDEFINED_LOCATION = -1; // an entity standing nowhere
    static constexpr sInt_32 VACANT_VERTEX = 0;       // a vertex holding no entity

    // Results of the changing operations. A rejected call changes nothing.
    static constexpr sInt_32 RESULT_OK = 0;
    // An entity number outside 1 ... E or a vertex id outside 0 ... V - 1.
    static constexpr sInt_32 RESULT_OUT_OF_RANGE = -5004;
    // A combined move whose mover has no partner on its vertex (or stands nowhere).
    static constexpr sInt_32 RESULT_NO_PARTNER = -5005;
    // The target vertex holds another entity, or an entity to be placed already stands somewhere.
    static constexpr sInt_32 RESULT_CONFLICT = -5006;

public:
    // Both arrays empty: get_EntityCount gives -1.
    sEntityArrangement();
    // vertex_count vacant vertices and entity_count entities standing nowhere
    // (an entity count of -1 leaves the location array empty).
    sEntityArrangement(sInt_32 vertex_count, sInt_32 entity_count);

    // Equality and order look at the locations only, never at the occupancy.
    bool operator==(const sEntityArrangement& arrangement) const;
    bool operator<(const sEntityArrangement& arrangement) const;

    sInt_32 get_EntityCount() const;
    sInt_32 get_VertexCount() const;
    // UNDEFINED_LOCATION for an entity number outside 1 ... E.
    sInt_32 get_EntityLocation(sInt_32 entity) const;
    // VACANT_VERTEX for a vertex id outside 0 ... V - 1.
    sInt_32 get_VertexOccupancy(sInt_32 vertex) const;

    bool is_Entity(sInt_32 entity) const;
    bool is_Vertex(sInt_32 vertex) const;

    // Puts an entity that stands nowhere on a vacant vertex (or on the vertex it
    // already holds). RESULT_CONFLICT when the entity stands elsewhere or the
    // vertex holds another entity: overwriting would leave a dangling location.
    sInt_32 place_Entity(sInt_32 entity, sInt_32 vertex);
    // The entity's vertex becomes vacant and the entity stands nowhere; an entity
    // that already stands nowhere is left as it is.
    sInt_32 remove_Entity(sInt_32 entity);
    // The occupant (if any) stands nowhere afterwards and the vertex is vacant.
    sInt_32 clean_Vertex(sInt_32 vertex);
    // Vacates the entity's vertex (if it stands on one) and places it on the
    // target; RESULT_CONFLICT when another entity holds the target.
    sInt_32 move_Entity(sInt_32 entity, sInt_32 vertex);

    // Test used by the combined moves before they touch anything: in range,
    // and the vertex is vacant or held by the entity itself.
    sInt_32 check_Move(sInt_32 entity, sInt_32 vertex) const;

    virtual void to_Screen(const std::string& indent = "") const;
    void to_Stream(FILE* output, const std::string& indent = "") const;

protected:
    std::vector<sInt_32> m_entity_Locations; // index = entity; entry 0 is a placeholder
    std::vector<sInt_32> m_vertex_Occupancy; // index = vertex id
};

} // namespace sMovra

#endif
