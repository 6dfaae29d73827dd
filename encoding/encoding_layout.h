#ifndef MOVRA_ENCODING_ENCODING_LAYOUT_H
#define MOVRA_ENCODING_ENCODING_LAYOUT_H

// Pieces of layout that several encodings share.

#include <vector>

#include "cnf/identifiers.h"
#include "encoding/clause_passes.h"
#include "encoding/encoding_context.h"
#include "multirobot/multirobot_instance.h"

namespace sMovra
{

// The bound state variables X(entity, layer) of an identifier over the scopes
// (entity, layer), built once: both passes visit every one of them many times.
class sLayeredStateOperands
{
public:
    sLayeredStateOperands(const sIndexableStateIdentifier& identifier, sInt_32 first_Entity, sInt_32 entity_Count,
                          sInt_32 N_Layers);

    const sSpecifiedStateIdentifier& get(sInt_32 entity, sInt_32 layer) const
    {
        return m_operands[(entity - m_first_Entity) * m_N_Layers + layer];
    }

private:
    sInt_32 m_first_Entity;
    sInt_32 m_N_Layers;
    sStateOperands m_operands;
};

// Occupancy of every vertex at the first layer equals the initial
// arrangement's, at the last layer the goal arrangement's.
template <typename Pass>
void sVisit_OccupancyEndpoints(const sMultirobotInstance& instance, const sLayeredStateOperands& occupancy,
                               sInt_32 N_Layers, Pass& pass)
{
    sInt_32 N_Vertices = instance.m_environment.get_VertexCount();
    for (sInt_32 vertex_id = 0; vertex_id < N_Vertices; ++vertex_id)
    {
        pass.add_Equality(occupancy.get(vertex_id, 0), instance.m_initial_arrangement.get_VertexOccupancy(vertex_id));
    }
    for (sInt_32 vertex_id = 0; vertex_id < N_Vertices; ++vertex_id)
    {
        pass.add_Equality(occupancy.get(vertex_id, N_Layers - 1),
                          instance.m_goal_arrangement.get_VertexOccupancy(vertex_id));
    }
}

// Lays out "vertex_occupancy" with one state per robot plus the empty state,
// over (vertex [0, V], layer [0, T - 1]), into the context and registers it.
// The vertex V is never constrained; its variables keep the numbering of the
// original layout. Returns the laid-out member.
const sIndexableStateIdentifier& sLayOut_OccupancyIdentifier(const sMultirobotInstance& instance,
                                                             sMultirobotEncodingContext_CNFsat& context);

} // namespace sMovra

#endif
