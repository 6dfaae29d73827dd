/*
 * Flattens a graph's adjacency into offsets and neighbour ids, and spreads hop counts over that
 * table from several sources at once.
 */
#include "graph/neighbor_table.h"

namespace sMovra
{

void sNeighborTable::build_Table(const sUndirectedGraph& graph)
{
    sInt_32 vertex_count = graph.get_VertexCount();

    // The leading 0 starts vertex 0, and each vertex then appends its end: neighbour counts 2, 0,
    // 1 give offsets 0, 2, 2, 3.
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
    // Added after the last offset, so it lies outside every vertex's range.
    m_neighbor_IDs.push_back(-1);
}

void sSpread_Hops(const sNeighborTable& neighbors, const std::vector<sInt_32>& sources, std::vector<sInt_32>& hops,
                  std::vector<sInt_32>& queue)
{
    hops.assign(neighbors.get_VertexCount(), -1);
    queue.clear();
    for (sInt_32 source : sources)
    {
        // A repeated source is queued once.
        if (hops[source] < 0)
        {
            hops[source] = 0;
            queue.push_back(source);
        }
    }
    // All sources enter at 0 hops, so the queue stays ordered by hops and a first visit gives the
    // smallest count.
    for (size_t head = 0; head < queue.size(); ++head)
    {
        const sInt_32 vertex_id = queue[head];
        neighbors.visit_Neighbors(vertex_id,
                                  [&](sInt_32 neighbor)
                                  {
                                      if (hops[neighbor] < 0)
                                      {
                                          hops[neighbor] = hops[vertex_id] + 1;
                                          queue.push_back(neighbor);
                                      }
                                  });
    }
}

} // namespace sMovra
