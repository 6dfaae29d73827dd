#include "improve/cut_bound.h"

#include "foundation/split_mix64.h"

#include <algorithm>
#include <set>

namespace sMovra
{

namespace
{

// Narrowest vertex sets between two vertices, by augmenting paths over the
// graph with every vertex split into an entry and an exit joined by one
// unit of capacity (entry 2v, exit 2v + 1; edges join an exit to an entry).
class sPassageFinder
{
public:
    explicit sPassageFinder(const sNeighborTable& neighbors)
    {
        const sInt_32 vertex_count = neighbors.get_VertexCount();
        std::vector<std::vector<sInt_32>> arcs_Of(2 * size_t(vertex_count));
        auto add_Arc = [&](sInt_32 from, sInt_32 to, sInt_32 capacity)
        {
            const sInt_32 arc = sInt_32(m_head.size());
            m_head.push_back(to);
            m_capacity.push_back(capacity);
            m_head.push_back(from);
            m_capacity.push_back(0);
            arcs_Of[from].push_back(arc);
            arcs_Of[to].push_back(arc + 1);
        };
        for (sInt_32 vertex = 0; vertex < vertex_count; ++vertex)
        {
            add_Arc(2 * vertex, 2 * vertex + 1, 1);
            neighbors.visit_Neighbors(vertex, [&](sInt_32 next) { add_Arc(2 * vertex + 1, 2 * next, vertex_count); });
        }
        m_first.push_back(0);
        for (const std::vector<sInt_32>& arcs : arcs_Of)
        {
            m_arcs.insert(m_arcs.end(), arcs.begin(), arcs.end());
            m_first.push_back(sInt_32(m_arcs.size()));
        }
        m_residual = m_capacity;
        m_parent_Arc.assign(arcs_Of.size(), -1);
        m_seen.assign(arcs_Of.size(), 0);
    }

    // The vertices of the narrowest set that separates source from target,
    // the one nearest source; empty when every such set has more than
    // max_width vertices. Pre: source and target distinct and not adjacent.
    std::vector<sInt_32> find_Passage(sInt_32 source, sInt_32 target, sInt_32 max_width)
    {
        std::vector<sInt_32> passage;
        sInt_32 paths = 0;
        while (search_From(source, target))
        {
            if (++paths > max_width)
            {
                restore();
                return passage;
            }
            augment(source, target);
        }
        for (sInt_32 vertex = 0; 2 * vertex < sInt_32(m_seen.size()); ++vertex)
        {
            if (vertex != source && vertex != target && m_seen[2 * vertex] == m_stamp &&
                m_seen[2 * vertex + 1] != m_stamp)
            {
                passage.push_back(vertex);
            }
        }
        restore();
        return passage;
    }

    sInt_64 get_Work() const { return m_work; }

private:
    // Breadth-first over the residual arcs from source's exit; true when
    // target's entry is reached. Marks what it reached with m_stamp.
    bool search_From(sInt_32 source, sInt_32 target)
    {
        ++m_stamp;
        m_queue.assign(1, 2 * source + 1);
        m_seen[2 * source + 1] = m_stamp;
        for (size_t head = 0; head < m_queue.size(); ++head)
        {
            const sInt_32 node = m_queue[head];
            ++m_work;
            for (sInt_32 k = m_first[node]; k < m_first[node + 1]; ++k)
            {
                const sInt_32 arc = m_arcs[k], next = m_head[arc];
                if (m_residual[arc] > 0 && m_seen[next] != m_stamp)
                {
                    m_seen[next] = m_stamp;
                    m_parent_Arc[next] = arc;
                    if (next == 2 * target)
                    {
                        return true;
                    }
                    m_queue.push_back(next);
                }
            }
        }
        return false;
    }

    void augment(sInt_32 source, sInt_32 target)
    {
        for (sInt_32 node = 2 * target; node != 2 * source + 1;)
        {
            const sInt_32 arc = m_parent_Arc[node];
            --m_residual[arc];
            ++m_residual[arc ^ 1];
            m_changed.push_back(arc);
            node = m_head[arc ^ 1];
        }
    }

    void restore()
    {
        for (sInt_32 arc : m_changed)
        {
            m_residual[arc] = m_capacity[arc];
            m_residual[arc ^ 1] = m_capacity[arc ^ 1];
        }
        m_changed.clear();
    }

    std::vector<sInt_32> m_first, m_arcs;              // node -> its arcs, CSR
    std::vector<sInt_32> m_head, m_capacity, m_residual; // arc k ^ 1 is arc k reversed
    std::vector<sInt_32> m_parent_Arc, m_seen, m_queue, m_changed;
    sInt_32 m_stamp = 0;
    sInt_64 m_work = 0;
};

// Of robots given as (hops to the passage, hops from it to the goal) that
// must all cross a passage of `width` vertices: the bound over every set of
// them with at least A hops to it and at least Q from it.
sInt_32 bound_Crossings(std::vector<std::pair<sInt_32, sInt_32>>& crossings, sInt_32 width)
{
    std::sort(crossings.begin(), crossings.end(), std::greater<std::pair<sInt_32, sInt_32>>());
    std::vector<sInt_32> tails; // hops from the passage of the robots so far, longest first
    sInt_32 bound = 0;
    for (size_t k = 0; k < crossings.size(); ++k)
    {
        const sInt_32 tail = crossings[k].second;
        tails.insert(std::upper_bound(tails.begin(), tails.end(), tail, std::greater<sInt_32>()), tail);
        if (k + 1 < crossings.size() && crossings[k + 1].first == crossings[k].first)
        {
            continue;
        }
        for (size_t j = 0; j < tails.size(); ++j)
        {
            const sInt_32 per_Vertex = sInt_32(j) / width; // entries before the last, on the busiest vertex
            bound = std::max(bound, crossings[k].first + 2 * per_Vertex + tails[j]);
        }
    }
    return bound;
}

// The bound of one passage, or 0 when no robot must cross it.
sInt_32 bound_Passage(const sNeighborTable& neighbors, const std::vector<sInt_32>& passage,
                      const std::vector<sInt_32>& starts, const std::vector<sInt_32>& goals,
                      std::vector<sInt_32>& part_Of, std::vector<sInt_32>& hops, std::vector<sInt_32>& queue)
{
    // Parts of the graph without the passage: -2 on the passage, -1 not labelled yet.
    part_Of.assign(size_t(neighbors.get_VertexCount()), -1);
    for (sInt_32 vertex : passage)
    {
        part_Of[vertex] = -2;
    }
    auto label_Part = [&](sInt_32 seed)
    {
        if (part_Of[seed] != -1)
        {
            return;
        }
        part_Of[seed] = seed;
        queue.assign(1, seed);
        for (size_t head = 0; head < queue.size(); ++head)
        {
            neighbors.visit_Neighbors(queue[head],
                                      [&](sInt_32 next)
                                      {
                                          if (part_Of[next] == -1)
                                          {
                                              part_Of[next] = seed;
                                              queue.push_back(next);
                                          }
                                      });
        }
    };
    std::vector<std::pair<sInt_32, sInt_32>> crossings;
    for (size_t robot = 0; robot < starts.size(); ++robot)
    {
        label_Part(starts[robot]);
        label_Part(goals[robot]);
        const sInt_32 from = part_Of[starts[robot]], to = part_Of[goals[robot]];
        if (from >= 0 && to >= 0 && from != to)
        {
            crossings.emplace_back(robot, 0);
        }
    }
    if (crossings.empty())
    {
        return 0;
    }
    sSpread_Hops(neighbors, passage, hops, queue);
    for (std::pair<sInt_32, sInt_32>& crossing : crossings)
    {
        const sInt_32 robot = crossing.first;
        crossing = {hops[starts[robot]], hops[goals[robot]]};
    }
    return bound_Crossings(crossings, sInt_32(passage.size()));
}

bool are_Adjacent(const sNeighborTable& neighbors, sInt_32 vertex, sInt_32 other)
{
    return std::find(neighbors.begin_Neighbors(vertex), neighbors.end_Neighbors(vertex), other) !=
           neighbors.end_Neighbors(vertex);
}

} // namespace

sInt_32 sCalc_CutBound(const sNeighborTable& neighbors, const std::vector<sInt_32>& starts,
                       const std::vector<sInt_32>& goals, const sCutBoundOptions& options)
{
    if (starts.empty() || options.m_max_Width < 1)
    {
        return 0;
    }
    sPassageFinder finder(neighbors);
    sSplitMix64 random(options.m_seed);
    std::set<std::vector<sInt_32>> seen;
    std::vector<sInt_32> part_Of, hops, queue;
    sInt_32 bound = 0;
    // Each pair tried costs work unless it is skipped; the attempt cap ends
    // instances where nearly every pair is.
    const sUInt_64 robot_Count = starts.size();
    for (sUInt_64 attempt = 0; attempt < 16 * robot_Count + 64 && finder.get_Work() < options.m_work_Budget;
         ++attempt)
    {
        const sInt_32 robot = sInt_32(random.next_Below(robot_Count));
        const sInt_32 start = starts[robot];
        const sInt_32 goal = attempt % 2 == 0 ? goals[robot] : goals[random.next_Below(robot_Count)];
        if (start == goal || are_Adjacent(neighbors, start, goal))
        {
            continue;
        }
        for (const std::pair<sInt_32, sInt_32>& ends : {std::make_pair(start, goal), std::make_pair(goal, start)})
        {
            std::vector<sInt_32> passage = finder.find_Passage(ends.first, ends.second, options.m_max_Width);
            if (!passage.empty() && seen.insert(passage).second)
            {
                bound = std::max(bound, bound_Passage(neighbors, passage, starts, goals, part_Of, hops, queue));
            }
        }
    }
    return bound;
}

} // namespace sMovra
