/*
 * Copies the neighbour ids into one array and records where each vertex's list ends, so vertices
 * with 2, 1 and 1 neighbours give offsets 0, 2, 3, 4.
 */
#include "graph/neighbor_table.h"

namespace sMovra
{

void sNeighborTable::build_Table(const sUndirectedGraph& graph)
{
    sInt_32 vertex_count = graph.get_VertexCount();

    m_first_Neighbor.assign(1, 0);
    m_neighbor_IDs.clear();
    for (sInt_32 vertex_id = 0; vertex_id < vertex_count; ++vertex_id)
    {
        for (const sArc* arc : graph.get_Vertex(vertex_id)->m_Neighbors)
        {
            m_neighbor_IDs.push_back(arc->m_target->m_id);
        }
        m_first_Neighbor.push_back(static_cast<sInt_32>(m_neighbor_IDs.size()));
    }
    m_neighbor_IDs.push_back(-1);
}

} // namespace sMovra
