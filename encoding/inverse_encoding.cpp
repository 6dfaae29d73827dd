// Vertex-centred encoding: who occupies each vertex at each layer, and which
// single move (send, receive or none) each vertex takes part in at each step.

#include "cnf/index.h"
#include "encoding/cnf_writer.h"
#include "encoding/encoding_layout.h"

namespace sMovra
{

namespace
{

// Lays out the variables in its constructor and describes the constraints in visit_Constraints,
// for whatever pass it is given. For a vertex of degree d, action values 0 to d - 1 send to the
// neighbour at that position, d to 2d - 1 receive from the neighbour at position value - d, and 2d
// means no move. Since a vertex has a single action per step, it cannot send and receive at once.
class sInverseEncoding
{
public:
    sInverseEncoding(const sMultirobotInstance& instance, sMultirobotEncodingContext_CNFsat& context)
        : m_instance(instance), m_N_Layers(context.m_N_Layers),
          m_N_Vertices(instance.m_environment.get_VertexCount()),
          m_occupancy(sLayOut_OccupancyIdentifier(instance, context), 0, m_N_Vertices, m_N_Layers)
    {
        // Has to be read before the resize, which makes the vector non-empty for any graph with
        // vertices.
        bool reused = !context.m_transition_Identifiers.empty();
        // Sized in one go because the map and the operands below are given element addresses;
        // growing the vector inside the loop could move elements already referred to.
        context.m_transition_Identifiers.resize(m_N_Vertices);
        for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
        {
            sInt_32 degree = instance.m_environment.get_Vertex(vertex_id)->calc_NeighborCount();
            sIndexableStateIdentifier& transition = context.m_transition_Identifiers[vertex_id];
            // A vertex of degree 3 gets 7 values: 0 to 2 send, 3 to 5 receive, 6 rests. The scope
            // includes the last layer although no step starts there, so changing it would shift
            // the numbers of later variables.
            transition = sIndexableStateIdentifier(&context.m_variable_Store,
                                                   "transition_action-" + sInt_32_to_String(vertex_id),
                                                   2 * degree + 1, sIntegerScope(0, m_N_Layers - 1));
            context.register_TranslateIdentifier(transition);

            m_actions.emplace_back();
            // T layers have T - 1 steps between them, so the last layer gets no action operand.
            for (sInt_32 layer = 0; layer < m_N_Layers - 1; ++layer)
            {
                m_actions.back().emplace_back(&transition, sIntegerIndex(layer));
            }
        }
        // A context written into before may still map numbers to elements that
        // the resize has just moved or dropped.
        if (reused)
        {
            context.register_InternalIdentifiers();
        }
    }

    // Reports the constraints in a fixed order that depends on the instance and the layer count
    // alone, so repeated visits by different passes see the same sequence.
    template <typename Pass>
    void visit_Constraints(Pass& pass) const
    {
        const sUndirectedGraph& graph = m_instance.m_environment;

        for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
        {
            for (sInt_32 layer = 0; layer < m_N_Layers; ++layer)
            {
                pass.add_Alignment(m_occupancy.get(vertex_id, layer));
            }
        }
        for (sInt_32 vertex_id = 0; vertex_id < m_N_Vertices; ++vertex_id)
        {
            for (sInt_32 layer = 0; layer < m_N_Layers - 1; ++layer)
            {
                pass.add_Alignment(m_actions[vertex_id][layer]);
            }
        }
        for (sInt_32 next = 1; next < m_N_Layers; ++next)
        {
            sInt_32 layer = next - 1;
            for (sInt_32 j = 0; j < m_N_Vertices; ++j)
            {
                const sVertex* vertex = graph.get_Vertex(j);
                sInt_32 degree = vertex->calc_NeighborCount();
                sInt_32 position = 0;
                for (const sArc* arc : vertex->m_Neighbors)
                {
                    sInt_32 u = arc->m_target->m_id;
                    const sVertex* neighbor = graph.get_Vertex(u);
                    // The two ends list each other at unrelated positions, so the index of j has
                    // to be looked up in the neighbour's own list. It must count from 0 in the
                    // order of m_Neighbors to match the action values.
                    sInt_32 order_at_neighbor = neighbor->calc_NeighborOrder(j);

                    // Sending from j to u requires u to receive from j, u to be empty before the
                    // step and j after it, and the occupant of j to appear on u. If u is at
                    // position 1 of j, and j at position 0 of u with degree 3, action 1 at j pairs
                    // with action 3 at u.
                    pass.add_ConditionalEquality(m_actions[j][layer], position, m_actions[u][layer],
                                                 neighbor->calc_NeighborCount() + order_at_neighbor,
                                                 m_occupancy.get(u, layer), 0, m_occupancy.get(j, next), 0,
                                                 m_occupancy.get(u, next), m_occupancy.get(j, layer));
                    // The receiving side just demands the matching send; the changes in occupancy
                    // follow from the sender's constraint. Without it a vertex could claim to
                    // receive while no neighbour sends, leaving its next occupant unconstrained.
                    pass.add_ConditionalEquality(m_actions[j][layer], degree + position, m_actions[u][layer],
                                                 order_at_neighbor);
                    ++position;
                }
                // A vertex at rest keeps its occupant, or stays empty; otherwise robots could
                // appear or vanish there.
                pass.add_ConditionalEquality(m_actions[j][layer], 2 * degree, m_occupancy.get(j, next),
                                             m_occupancy.get(j, layer));
            }
        }
        sVisit_OccupancyEndpoints(m_instance, m_occupancy, m_N_Layers, pass);
    }

private:
    const sMultirobotInstance& m_instance;
    sInt_32 m_N_Layers;
    sInt_32 m_N_Vertices;
    sLayeredStateOperands m_occupancy;
    // act(v, t) for the layers that take part in a step.
    std::vector<sStateOperands> m_actions;
};

} // namespace

void sMultirobotInstance::to_Stream_InverseCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                  const std::string&, bool names) const
{
    sWrite_CNFsat<sInverseEncoding>(fw, *this, context, sCNF_INVERSE_TITLE, names);
}

void sMultirobotInstance::to_Stream_AdvancedCNFsat(FILE* fw, sMultirobotEncodingContext_CNFsat& context,
                                                   const std::string& indent, bool names) const
{
    // Selects the generator before anything is written, and leaves it selected for translating the
    // model later.
    context.switchTo_AdvancedGeneratingMode();
    to_Stream_InverseCNFsat(fw, context, indent, names);
}

} // namespace sMovra
