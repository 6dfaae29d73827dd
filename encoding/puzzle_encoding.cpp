// Sequential encoding: one action per step for the whole graph, moving at most
// one robot along one edge into an empty vertex.

#include "cnf/index.h"
#include "encoding/cnf_writer.h"
#include "encoding/encoding_layout.h"

namespace sMovra
{

namespace
{

// Lays out one action variable per layer with 2E + 1 values: E moves in one direction, E in the
// other, and a last one for a step that moves nothing. With 3 edges, 0 to 2 and 3 to 5 are moves
// and 6 is the idle step. The identifier is kept in the context because the encoding builds its
// operands from its address.
const sIndexableStateIdentifier& sLayOut_ActionIdentifier(const sMultirobotInstance& instance,
                                                          sMultirobotEncodingContext_CNFsat& context)
{
    context.m_transition_Identifier =
        sIndexableStateIdentifier(&context.m_variable_Store, "transition_action",
                                  2 * instance.m_environment.get_EdgeCount() + 1,
                                  sIntegerScope(0, context.m_N_Layers - 1));
    context.register_TranslateIdentifier(context.m_transition_Identifier);
    return context.m_transition_Identifier;
}

class sPuzzleEncoding
{
public:
    // The occupancy operands are built from m_N_Vertices and m_N_Layers, so those members must
    // stay declared before m_occupancy: members are initialised in the order of declaration.
    sPuzzleEncoding(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context)
        : m_instance(instance), m_N_Layers(context.m_N_Layers),
          m_N_Vertices(instance.m_environment.get_VertexCount()),
          m_N_Edges(instance.m_environment.get_EdgeCount()),
          m_occupancy(sLayOut_OccupancyIdentifier(instance, context), 0, m_N_Vertices, m_N_Layers)
    {
        const sIndexableStateIdentifier& action = sLayOut_ActionIdentifier(instance, context);
        for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
        {
            m_actions.emplace_back(&action, sIntegerIndex(layer));
        }
    }

    template <typename Pass>
    void visit_Constraints(Pass& pass) const
    {
        // The last layer's action gets its alignment here but steers no transition: with 4 layers,
        // the loop below uses actions 0 to 2 for the steps into layers 1 to 3.
        for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
        {
            for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
            {
                pass.add_Alignment(m_occupancy.get(vertex_id, layer));
            }
            pass.add_Alignment(m_actions[layer]);
        }
        for (sInt_32 next = 1; next < m_N_Layers; ++next)
        {
            sInt_32 layer = next - 1;
            // -1 equals no vertex id, so nothing is skipped; these full lists serve the idle
            // action.
            sStateOperands all_Next = collect_Occupancies(next, -1, -1);
            sStateOperands all_Current = collect_Occupancies(layer, -1, -1);

            for (sInt_32 j = 0; j < m_N_Vertices; ++j)
            {
                // An arc from j to f is a move that needs f empty before and leaves j empty after,
                // while f takes over what j held. If j held no robot, f simply stays empty, so the
                // step moves nothing.
                for (const sArc* arc : m_instance.m_environment.get_Vertex(j)->m_Neighbors)
                {
                    sInt_32 f = arc->m_target->m_id;
                    sStateOperands kept_Next = collect_Occupancies(next, f, j);
                    sStateOperands kept_Current = collect_Occupancies(layer, f, j);
                    // Both inserts go to the front so that the lists still pair up index by index:
                    // occ(f, next) with occ(j, layer), then the remaining vertices with
                    // themselves.
                    kept_Next.insert(kept_Next.begin(), m_occupancy.get(f, next));
                    kept_Current.insert(kept_Current.begin(), m_occupancy.get(j, layer));

                    pass.add_LargeConditionalEquality(m_actions[layer], calc_MoveValue(arc), m_occupancy.get(j, next),
                                                      0, m_occupancy.get(f, layer), 0, kept_Next, kept_Current);
                }
                // Written once per vertex: each copy gets its own implication variable.
                pass.add_LargeConditionalEquality(m_actions[layer], 2 * m_N_Edges, all_Next, all_Current);
            }
        }
        sVisit_OccupancyEndpoints(m_instance, m_occupancy, m_N_Layers, pass);
    }

private:
    // Moving from the second end of edge e to its first is e; the opposite direction is E + e.
    sInt_32 calc_MoveValue(const sArc* arc) const
    {
        // The arc is recognised by its address, so it has to be the object inside the edge and not
        // a copy. With 5 edges, edge 2 gives 7 for its m_arc_uv and 2 for the other arc.
        const sEdge* edge = arc->m_edge;
        return (arc == &edge->m_arc_uv) ? m_N_Edges + edge->m_id : edge->m_id;
    }

    // occ(k, layer) for every vertex k other than the two given, in vertex order.
    sStateOperands collect_Occupancies(sInt_32 layer, sInt_32 skip_A, sInt_32 skip_B) const
    {
        sStateOperands occupancies;
        for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
        {
            if (vertex_id != skip_A && vertex_id != skip_B)
            {
                occupancies.push_back(m_occupancy.get(vertex_id, layer));
            }
        }
        return occupancies;
    }

private:
    const sMultirobotInstance& m_instance;
    sInt_32 m_N_Layers;
    sInt_32 m_N_Vertices;
    sInt_32 m_N_Edges;
    sLayeredStateOperands m_occupancy;
    sStateOperands m_actions;
};

} // namespace

void sMultirobotInstance::to_Stream_PuzzleCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                 const std::string&, bool names) const
{
    context.switchTo_AdvancedGeneratingMode();
    sWrite_CNFsat<sPuzzleEncoding>(fw, *this, context, sCNF_INVERSE_TITLE, names);
}

} // namespace sMovra
