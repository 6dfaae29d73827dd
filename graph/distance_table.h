#ifndef MOVRA_GRAPH_DISTANCE_TABLE_H
#define MOVRA_GRAPH_DISTANCE_TABLE_H

// Hop distances to the vertices that matter (robot goals), one breadth-first
// search each, computed once and kept: what the planners and bounds need,
// without a V x V matrix. Row t holds the single-source distances from t, -1
// for vertices t cannot reach; on an undirected graph that is also every
// vertex's distance to t.

#include "graph/neighbor_table.h"

#include <vector>

namespace sMovra
{

class sDistanceTable
{
public:
    // Takes the graph's adjacency and forgets every row; the graph may change afterwards.
    void setup_Graph(const sUndirectedGraph& graph);
    // Computes the vertex's row unless it is known already.
    void add_Target(sInt_32 vertex_id) const;
    // Computes the rows of these vertices not known yet (repeats allowed),
    // split among up to thread_count threads, all joined on return. Filling
    // every row a reader will look up beforehand makes the table safe to
    // share between threads that only read it.
    void add_Targets(const std::vector<sInt_32>& vertex_ids, sInt_32 thread_count) const;

    // The vertex's row, computed on first use. Rows never move once computed,
    // but computing one is not safe while another thread reads the table.
    // Pre: 0 <= vertex_id < size().
    const std::vector<sInt_32>& operator[](sInt_32 vertex_id) const
    {
        // Inline, as heuristics look rows up for every state they rate.
        if (m_Rows[vertex_id].empty())
        {
            add_Target(vertex_id);
        }
        return m_Rows[vertex_id];
    }
    // Hops from the vertex to the target, -1 when unreachable.
    sInt_32 get_Distance(sInt_32 vertex_id, sInt_32 target_id) const { return (*this)[target_id][vertex_id]; }

    // Number of vertices, which is the number of addressable rows.
    size_t size() const { return m_Rows.size(); }
    // Rows computed so far.
    sInt_32 get_RowCount() const { return m_row_Count; }

private:
    void compute_Row(sInt_32 vertex_id, std::vector<sInt_32>& queue) const;

    sNeighborTable m_neighbor_Table;
    // An empty vector is a row not computed yet (a computed row has size() entries).
    mutable std::vector<std::vector<sInt_32>> m_Rows;
    mutable std::vector<sInt_32> m_Queue;
    mutable sInt_32 m_row_Count = 0;
};

} // namespace sMovra

#endif
