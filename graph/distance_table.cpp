/*
 * Rows are filled lazily by breadth-first search over a flattened copy of the adjacency, either
 * one at a time through the shared scratch queue or in bulk by several threads with a queue each.
 * setup_Graph must come first, since it sizes the rows that the other methods index.
 */
#include "graph/distance_table.h"

#include "graph/breadth_first_search.h"

#include <algorithm>
#include <thread>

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
    if (m_Rows[vertex_id].empty())
    {
        compute_Row(vertex_id, m_Queue);
        ++m_row_Count;
    }
}

void sDistanceTable::add_Targets(const std::vector<sInt_32>& vertex_ids, sInt_32 thread_count) const
{
    // Each missing row once, so that no two threads write the same one.
    std::vector<sInt_32> missing;
    for (sInt_32 vertex_id : vertex_ids)
    {
        if (m_Rows[vertex_id].empty())
        {
            missing.push_back(vertex_id);
        }
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    // Never more shares than missing rows, and 0 when nothing is missing; a thread_count below 1
    // counts as 1.
    const size_t share_Count = std::min(missing.size(), static_cast<size_t>(std::max(1, thread_count)));
    // Every row costs a search of its component: equal counts, equal shares.
    const auto fill_Share = [this, &missing, share_Count](size_t share)
    {
        std::vector<sInt_32> queue;
        // Shares interleave: with 5 missing rows and 2 shares, share 0 fills indices 0, 2 and 4,
        // share 1 fills 1 and 3.
        for (size_t index = share; index < missing.size(); index += share_Count)
        {
            compute_Row(missing[index], queue);
        }
    };
    std::vector<std::thread> threads;
    for (size_t share = 1; share < share_Count; ++share)
    {
        threads.emplace_back(fill_Share, share);
    }
    if (share_Count > 0)
    {
        fill_Share(0);
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Counted once after the joins, so the threads never touch the shared counter.
    m_row_Count += static_cast<sInt_32>(missing.size());
}

void sDistanceTable::compute_Row(sInt_32 vertex_id, std::vector<sInt_32>& queue) const
{
    const sNeighborTable& table = m_neighbor_Table;
    sSearch_BreadthFirst(
        static_cast<sInt_32>(m_Rows.size()), vertex_id,
        [&table](sInt_32 vertex, const auto& visit) { table.visit_Neighbors(vertex, visit); }, queue,
        m_Rows[vertex_id]);
}

} // namespace sMovra
