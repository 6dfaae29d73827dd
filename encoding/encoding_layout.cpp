/*
 * Prepares the occupancy variables that encodings share. One part builds a flat table of bound
 * operands so that constraint visits need just an index computation; the other creates the
 * occupancy identifier in the context and registers it for translating models back.
 */
#include "encoding/encoding_layout.h"

#include "cnf/index.h"

namespace sMovra
{

sLayeredStateOperands::sLayeredStateOperands(const sIndexableStateIdentifier& identifier, sInt_32 first_Entity,
                                             sInt_32 entity_Count, sInt_32 N_Layers)
    : m_first_Entity(first_Entity), m_N_Layers(N_Layers)
{
    // The cast makes the product a size_t. Entities form the outer loop because get() computes
    // (entity - first) * N_Layers + layer: with first entity 0 and 4 layers, entity 2 at layer 1
    // is operand 9.
    m_operands.reserve(static_cast<size_t>(entity_Count) * N_Layers);
    for (sInt_32 entity = first_Entity; entity < first_Entity + entity_Count; ++entity)
    {
        for (sInt_32 layer = 0; layer < N_Layers; ++layer)
        {
            m_operands.emplace_back(&identifier, sIntegerIndex(entity), sIntegerIndex(layer));
        }
    }
}

const sIndexableStateIdentifier& sLayOut_OccupancyIdentifier(const sMultirobotInstance& instance,
                                                             sMultirobotEncodingContext_CNFsat& context)
{
    sInt_32 N_Vertices = instance.m_environment.get_VertexCount();
    sInt_32 N_Robots = instance.m_initial_arrangement.get_RobotCount();

    context.m_occupancy_Identifier =
        sIndexableStateIdentifier(&context.m_variable_Store, "vertex_occupancy", N_Robots + 1,
                                  sIntegerScope(0, N_Vertices), sIntegerScope(0, context.m_N_Layers - 1));
    // Registration reads the first variable number from the member, so it has to come after the
    // assignment.
    context.register_TranslateIdentifier(context.m_occupancy_Identifier);
    return context.m_occupancy_Identifier;
}

} // namespace sMovra
