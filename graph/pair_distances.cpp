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
// A source with a single target is searched from both ends, a level of the
// smaller frontier at a time: on a grid the two discs of half the distance
// cover half the area of one disc of the whole.
class sStoppingSearch
{
public:
    explicit sStoppingSearch(const sUndirectedGraph& graph)
    {
        m_table.build_Table(graph);
        m_hops.assign(graph.get_VertexCount(), -1);
        m_back_Hops.assign(graph.get_VertexCount(), -1);
        m_wanted.assign(graph.get_VertexCount(), 0);
    }

    // Sets the distances of the pairs at order[begin, end), which share their source.
    void search_From(const std::vector<sVertexPair>& pairs, const std::vector<size_t>& order, size_t begin,
                     size_t end, std::vector<sInt_32>& distances)
    {
        if (end - begin == 1)
        {
            const sVertexPair& pair = pairs[order[begin]];
            distances[order[begin]] = meet_Between(pair.m_from, pair.m_to);
            return;
        }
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
        forget(m_queue, m_hops);
    }

private:
    static void forget(const std::vector<sInt_32>& reached, std::vector<sInt_32>& hops)
    {
        for (sInt_32 vertex : reached)
        {
            hops[vertex] = -1;
        }
    }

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

    // One side of a search from both ends: its hops, the vertices it
    // reached in order, and where its last complete level begins.
    struct Side
    {
        std::vector<sInt_32>& m_hops;
        std::vector<sInt_32>& m_reached;
        size_t m_level_Begin;
    };

    // Expands the side's last level by one. Returns the distance once a
    // vertex reached is one the other side holds: as both sides hold every
    // vertex within their radii, the first such vertex closes a shortest
    // path. -1 while none is.
    sInt_32 expand_Level(Side& side, const Side& other)
    {
        const size_t level_End = side.m_reached.size();
        for (size_t head = side.m_level_Begin; head < level_End; ++head)
        {
            const sInt_32 vertex = side.m_reached[head];
            const sInt_32 next = side.m_hops[vertex] + 1;
            sInt_32 met = -1;
            m_table.visit_Neighbors(vertex,
                                    [&](sInt_32 neighbor)
                                    {
                                        if (met >= 0 || side.m_hops[neighbor] != -1)
                                        {
                                            return;
                                        }
                                        if (other.m_hops[neighbor] != -1)
                                        {
                                            met = next + other.m_hops[neighbor];
                                            return;
                                        }
                                        side.m_hops[neighbor] = next;
                                        side.m_reached.push_back(neighbor);
                                    });
            if (met >= 0)
            {
                return met;
            }
        }
        side.m_level_Begin = level_End;
        return -1;
    }

    // The hop distance from source to target, -1 when they are not connected.
    sInt_32 meet_Between(sInt_32 source, sInt_32 target)
    {
        if (source == target)
        {
            return 0;
        }
        m_queue.clear();
        m_back_Queue.clear();
        Side forward{m_hops, m_queue, 0};
        Side backward{m_back_Hops, m_back_Queue, 0};
        m_hops[source] = 0;
        m_queue.push_back(source);
        m_back_Hops[target] = 0;
        m_back_Queue.push_back(target);
        sInt_32 distance = -1;
        // A side whose last level is empty has reached its whole component.
        while (distance < 0 && forward.m_level_Begin < m_queue.size() &&
               backward.m_level_Begin < m_back_Queue.size())
        {
            const bool forward_Smaller =
                m_queue.size() - forward.m_level_Begin <= m_back_Queue.size() - backward.m_level_Begin;
            distance = forward_Smaller ? expand_Level(forward, backward) : expand_Level(backward, forward);
        }
        forget(m_queue, m_hops);
        forget(m_back_Queue, m_back_Hops);
        return distance;
    }

    sNeighborTable m_table;
    std::vector<sInt_32> m_hops;      // -1 for vertices the current search has not reached
    std::vector<sInt_32> m_back_Hops; // the same for the search back from a single target
    std::vector<sInt_32> m_wanted;    // pairs of the current source that end at each vertex
    std::vector<sInt_32> m_queue;     // the vertices the current search reached, in order
    std::vector<sInt_32> m_back_Queue;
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
