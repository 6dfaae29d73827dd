#include "graph/pair_distances.h"

#include "graph/neighbor_table.h"

#include <algorithm>
#include <numeric>

namespace sMovra
{

namespace
{

// Searches from one source at a time, forgetting only the vertices each
// search reached, so that a search that stops early costs what it explored.
class sStoppingSearch
{
public:
    explicit sStoppingSearch(const sUndirectedGraph& graph)
    {
        m_table.build_Table(graph);
        m_hops.assign(graph.get_VertexCount(), -1);
        m_wanted.assign(graph.get_VertexCount(), 0);
    }

    // Sets the distances of the pairs at order[begin, end), which share their source.
    void search_From(const std::vector<sVertexPair>& pairs, const std::vector<size_t>& order, size_t begin,
                     size_t end, std::vector<sInt_32>& distances)
    {
        for (size_t k = begin; k < end; ++k)
        {
            ++m_wanted[pairs[order[k]].m_to];
        }
        run_Search(pairs[order[begin]].m_from, static_cast<sInt_32>(end - begin));
        for (size_t k = begin; k < end; ++k)
        {
            const sVertexPair& pair = pairs[order[k]];
            distances[order[k]] = m_hops[pair.m_to];
            m_wanted[pair.m_to] = 0;
        }
        for (sInt_32 vertex : m_queue)
        {
            m_hops[vertex] = -1;
        }
    }

private:
    void settle(sInt_32 vertex, sInt_32 hops, sInt_32& remaining)
    {
        m_hops[vertex] = hops;
        m_queue.push_back(vertex);
        remaining -= m_wanted[vertex];
    }

    void run_Search(sInt_32 source, sInt_32 remaining)
    {
        m_queue.clear();
        settle(source, 0, remaining);
        for (size_t head = 0; head < m_queue.size() && remaining > 0; ++head)
        {
            const sInt_32 vertex = m_queue[head];
            const sInt_32 next = m_hops[vertex] + 1;
            m_table.visit_Neighbors(vertex,
                                    [&](sInt_32 neighbor)
                                    {
                                        if (m_hops[neighbor] == -1)
                                        {
                                            settle(neighbor, next, remaining);
                                        }
                                    });
        }
    }

    sNeighborTable m_table;
    std::vector<sInt_32> m_hops;   // -1 for vertices the current search has not reached
    std::vector<sInt_32> m_wanted; // pairs of the current source that end at each vertex
    std::vector<sInt_32> m_queue;  // the vertices the current search reached, in order
};

} // namespace

std::vector<sInt_32> sCalc_PairDistances(const sUndirectedGraph& graph, const std::vector<sVertexPair>& pairs)
{
    std::vector<sInt_32> distances(pairs.size(), -1);
    if (pairs.empty())
    {
        return distances;
    }
    std::vector<size_t> order(pairs.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&pairs](size_t a, size_t b) { return pairs[a].m_from < pairs[b].m_from; });
    sStoppingSearch search(graph);
    for (size_t begin = 0; begin < order.size();)
    {
        size_t end = begin + 1;
        while (end < order.size() && pairs[order[end]].m_from == pairs[order[begin]].m_from)
        {
            ++end;
        }
        search.search_From(pairs, order, begin, end, distances);
        begin = end;
    }
    return distances;
}

} // namespace sMovra
