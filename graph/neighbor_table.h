#ifndef MOVRA_GRAPH_NEIGHBOR_TABLE_H
#define MOVRA_GRAPH_NEIGHBOR_TABLE_H

#include "graph/undirected_graph.h"

#include <vector>

namespace sMovra
{

// The graph's neighbour lists flattened into one array, in neighbour-list
// order, so that the searches walk arcs without chasing list nodes.
class sNeighborTable
{
public:
    // Rebuilds the table for the graph; the graph may change afterwards.
    void build_Table(const sUndirectedGraph& graph);

    sInt_32 get_VertexCount() const { return static_cast<sInt_32>(m_first_Neighbor.size()) - 1; }
    // Neighbours of the vertex lie in [begin, end) in neighbour-list order.
    const sInt_32* begin_Neighbors(sInt_32 vertex_id) const
    {
        return &m_neighbor_IDs[0] + m_first_Neighbor[vertex_id];
    }
    const sInt_32* end_Neighbors(sInt_32 vertex_id) const
    {
        return &m_neighbor_IDs[0] + m_first_Neighbor[vertex_id + 1];
    }

    // Calls visit(neighbour id) for every neighbour, in neighbour-list order.
    template <typename Visit> void visit_Neighbors(sInt_32 vertex_id, const Visit& visit) const
    {
        const sInt_32* end = end_Neighbors(vertex_id);
        for (const sInt_32* neighbor = begin_Neighbors(vertex_id); neighbor != end; ++neighbor)
        {
            visit(*neighbor);
        }
    }

    std::vector<sInt_32> m_first_Neighbor; // V + 1 offsets into m_neighbor_IDs
    std::vector<sInt_32> m_neighbor_IDs;   // one sentinel entry keeps &m_neighbor_IDs[0] valid
};

// Hops from the nearest of the sources to every vertex into hops (-1 where
// none reaches), by one breadth-first search; queue is the caller's scratch
// space, so that repeated searches allocate nothing.
void sSpread_Hops(const sNeighborTable& neighbors, const std::vector<sInt_32>& sources, std::vector<sInt_32>& hops,
                  std::vector<sInt_32>& queue);

} // namespace sMovra

#endif
