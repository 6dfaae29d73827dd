/*
 * Holds the bookkeeping under find_Path, the model for robots already placed, and the conversion
 * of paths into moves. A search runs prepare_Search, then reach_Node for each node, trace_Path on
 * success and clear_Marks at the end. The mark tables outlive a search and only grow, so
 * clear_Marks has to run while m_Reached still lists the marked nodes.
 */
#include "search/space_time_path_search.h"

namespace sMovra
{

void sSpaceTimePathSearch::prepare_Search(sUInt_64 nodes, sInt_32 bound, sInt_32 cap)
{
    m_bound = bound;
    m_cap = cap;
    if (cap == 0 && m_reached_Bits.size() < (nodes + 63) / 64)
    {
        m_reached_Bits.resize((nodes + 63) / 64, 0);
    }
    if (cap > 0 && m_node_Levels.size() < nodes)
    {
        m_node_Levels.resize(nodes, UNREACHED);
    }
    // One bucket per pair of level 0 ... cap and estimate 0 ... bound, the layout reach_Node and
    // find_Path index by. Buckets beyond these may hold old entries, which is harmless because
    // they are emptied before a search uses them.
    const size_t buckets = static_cast<size_t>(cap + 1) * (bound + 1);
    m_Buckets.resize(std::max(m_Buckets.size(), buckets));
    for (size_t bucket = 0; bucket < buckets; ++bucket)
    {
        m_Buckets[bucket].clear();
    }
    m_Reached.clear();
}

void sSpaceTimePathSearch::reach_Node(sUInt_64 node, sInt_32 came, sInt_32 level, sInt_32 estimate, bool staying)
{
    // A staying entry repeats a goal node already marked at a lower level, so the mark check would
    // reject it.
    if (!staying)
    {
        if (m_cap == 0)
        {
            sUInt_64& word = m_reached_Bits[node >> 6];
            const sUInt_64 bit = static_cast<sUInt_64>(1) << (node & 63);
            if ((word & bit) != 0)
            {
                return;
            }
            word |= bit;
        }
        else
        {
            // A node reached at level 3 and then at 1 is opened twice; the mark drops to 1,
            // is_Stale discards the older entry, and a later arrival at 2 is refused here.
            if (m_node_Levels[node] <= level)
            {
                return;
            }
            m_node_Levels[node] = static_cast<sUInt_8>(level);
        }
    }
    m_Buckets[static_cast<size_t>(level) * (m_bound + 1) + estimate].push_back(static_cast<sInt_32>(m_Reached.size()));
    m_Reached.push_back(Reached{node, came, static_cast<sInt_16>(level), static_cast<sInt_16>(staying)});
}

void sSpaceTimePathSearch::trace_Path(sInt_32 index, sInt_32 vertex_count, std::vector<sInt_32>& path) const
{
    // A node splits into step and vertex: with 10 vertices, node 37 is vertex 7 at step 3. Each
    // link back is one step earlier, so the loop fills every step before the arrival.
    const sUInt_64 arrival = m_Reached[index].m_node / vertex_count;
    std::fill(path.begin() + arrival, path.end(), static_cast<sInt_32>(m_Reached[index].m_node % vertex_count));
    for (sInt_32 back = m_Reached[index].m_came; back >= 0; back = m_Reached[back].m_came)
    {
        path[m_Reached[back].m_node / vertex_count] = static_cast<sInt_32>(m_Reached[back].m_node % vertex_count);
    }
}

void sSpaceTimePathSearch::clear_Marks()
{
    // Undoing only the listed nodes costs time by nodes reached, not by table size. m_cap must
    // still be this search's, as it selects the table.
    for (const Reached& reached : m_Reached)
    {
        if (m_cap == 0)
        {
            m_reached_Bits[reached.m_node >> 6] &= ~(static_cast<sUInt_64>(1) << (reached.m_node & 63));
        }
        else
        {
            m_node_Levels[reached.m_node] = UNREACHED;
        }
    }
}

sUInt_64 sSpaceTimePathSearch::get_MemoryBytes() const
{
    return m_Reached.capacity() * sizeof(Reached) + m_reached_Bits.capacity() * sizeof(sUInt_64) +
           m_node_Levels.capacity() + m_Buckets.capacity() * sizeof(std::vector<sInt_32>);
}

sPlacedRobotsModel::sPlacedRobotsModel(const sSpaceTimeOccupancy& occupancy,
                                       const std::vector<sInt_32>& start_occupants, sInt_32 robot, sInt_32 goal,
                                       sInt_32 horizon)
    : m_occupancy(occupancy), m_start_Occupants(start_occupants)
{
    // The goal must stay free from the arrival on: no arrival before it is left for good.
    sInt_32 last = -1;
    // Latest stay first, so the first one of another robot decides. If it ends at step 4,
    // m_earliest is 5; a stay for ever is cut to the horizon, giving horizon + 1.
    occupancy.visit_StaysBackwards(goal,
                                   [&](sInt_32 other, sInt_32, sInt_32 to)
                                   {
                                       if (last < 0 && other != robot)
                                       {
                                           last = std::min(to, horizon);
                                       }
                                   });
    // Recorded stays begin at step 1 or later, so a robot that merely starts on the goal shows up
    // only here.
    if (last < 0 && start_occupants[goal] != 0 && start_occupants[goal] != robot + 1)
    {
        last = 0;
    }
    m_earliest = last + 1;
}

sMultirobotSolution sMake_PathPlan(const std::vector<std::vector<sInt_32>>& paths)
{
    sMultirobotSolution plan;
    size_t steps = 0;
    for (const std::vector<sInt_32>& path : paths)
    {
        steps = std::max(steps, path.size());
    }
    // Written as step + 1 < steps so that no paths at all give an empty plan without unsigned
    // wraparound. Waits add no move: the path 4, 4, 7 yields a single move, at step 1.
    for (size_t step = 0; step + 1 < steps; ++step)
    {
        for (size_t robot = 0; robot < paths.size(); ++robot)
        {
            const std::vector<sInt_32>& path = paths[robot];
            if (step + 1 < path.size() && path[step] != path[step + 1])
            {
                plan.add_Move(sInt_32(step), sMultirobotSolution::Move(sInt_32(robot) + 1, path[step], path[step + 1]));
            }
        }
    }
    return plan;
}

} // namespace sMovra
