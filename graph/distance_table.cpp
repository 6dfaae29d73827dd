/*
 * Fills rows of hop distances on demand, searching a flattened copy of the graph's adjacency.
 * setup_Graph has to run first, because it sizes the rows that add_Target indexes and fills.
 */
#include "graph/distance_table.h"

#include "graph/breadth_first_search.h"

namespace sMovra
{

void sDistanceTable::setup_Graph(const sUndirectedGraph& graph)
{
    m_neighbor_Table.build_Table(graph);
    m_Rows.clear();
    m_Rows.resize(graph.get_VertexCount());
    m_row_Count = 0;
}

void sDistanceTable::add_Target(sInt_32 vertex_id) const
{
    std::vector<sInt_32>& row = m_Rows[vertex_id];
    if (!row.empty())
    {
        return;
    }
    const sNeighborTable& table = m_neighbor_Table;
    sSearch_BreadthFirst(
        static_cast<sInt_32>(m_Rows.size()), vertex_id,
        [&table](sInt_32 vertex, const auto& visit) { table.visit_Neighbors(vertex, visit); }, m_Queue, row);
    ++m_row_Count;
}

} // namespace sMovra
