#include "search/space_time_path_search.h"

#include <algorithm>

namespace sMovra
{

namespace
{

bool sIs_Occupied(const sSpaceTimeObstacles& obstacles, sInt_32 step, sInt_32 vertex)
{
    if (step == 0)
    {
        return (*obstacles.m_start_Occupants)[vertex] != 0;
    }
    return obstacles.m_occupancy->is_Occupied(step, vertex);
}

} // namespace

sInt_32 sSpaceTimePathSearch::find_LastOther(const sSpaceTimeObstacles& obstacles, sInt_32 robot, sInt_32 vertex,
                                             sInt_32 horizon)
{
    sInt_32 last = -1;
    obstacles.m_occupancy->visit_StaysBackwards(vertex,
                                                [&](sInt_32 other, sInt_32, sInt_32 to)
                                                {
                                                    if (other != robot)
                                                    {
                                                        last = std::max(last, std::min(to, horizon));
                                                    }
                                                });
    const sInt_32 at_Start = (*obstacles.m_start_Occupants)[vertex];
    if (last < 0 && at_Start != 0 && at_Start != robot + 1)
    {
        last = 0;
    }
    return last;
}

sInt_32 sSpaceTimePathSearch::find_Path(const sNeighborTable& neighbor_table, const sSpaceTimeObstacles& obstacles,
                                        sInt_32 robot, sInt_32 start, sInt_32 goal, const sInt_32* row, sInt_32 bound,
                                        std::vector<sInt_32>& path)
{
    if (row[start] > bound)
    {
        return -1;
    }
    const sInt_32 vertex_Count = neighbor_table.get_VertexCount();
    // The goal must stay free from the arrival on.
    const sInt_32 last_Busy = find_LastOther(obstacles, robot, goal, bound);
    // No arrival before the goal is left for good.
    const sInt_32 earliest = last_Busy + 1;
    if (earliest > bound)
    {
        return -1;
    }
    const size_t words = (static_cast<size_t>(bound + 1) * vertex_Count + 63) / 64;
    if (m_reached_Bits.size() < words)
    {
        m_reached_Bits.resize(words, 0);
    }
    m_Buckets.resize(std::max<size_t>(m_Buckets.size(), bound + 1));
    for (sInt_32 estimate = 0; estimate <= bound; ++estimate)
    {
        m_Buckets[estimate].clear();
    }
    m_Reached.clear();
    auto reach = [&](sUInt_64 node, sInt_32 came, sInt_32 arrival)
    {
        sUInt_64& word = m_reached_Bits[node >> 6];
        sUInt_64 bit = static_cast<sUInt_64>(1) << (node & 63);
        if ((word & bit) == 0)
        {
            word |= bit;
            m_Buckets[arrival].push_back(static_cast<sInt_32>(m_Reached.size()));
            m_Reached.push_back(Reached{node, came});
        }
    };
    reach(start, -1, std::max(row[start], earliest));
    sInt_32 arrival = -1;
    for (sInt_32 estimate = std::max(row[start], earliest); estimate <= bound && arrival < 0; ++estimate)
    {
        std::vector<sInt_32>& bucket = m_Buckets[estimate];
        while (!bucket.empty() && arrival < 0 && (m_node_Limit == 0 || m_Reached.size() <= m_node_Limit))
        {
            sInt_32 index = bucket.back();
            bucket.pop_back();
            sUInt_64 node = m_Reached[index].m_node;
            sInt_32 step = static_cast<sInt_32>(node / vertex_Count);
            sInt_32 vertex = static_cast<sInt_32>(node % vertex_Count);
            if (vertex == goal && step > last_Busy)
            {
                std::fill(path.begin() + step, path.end(), goal);
                for (sInt_32 back = m_Reached[index].m_came; back >= 0; back = m_Reached[back].m_came)
                {
                    path[m_Reached[back].m_node / vertex_Count] =
                        static_cast<sInt_32>(m_Reached[back].m_node % vertex_Count);
                }
                arrival = step;
                break;
            }
            // Nobody may enter the vertex while the robot stands on it at the start of the step.
            if (step == bound || sIs_Occupied(obstacles, step + 1, vertex))
            {
                continue;
            }
            auto visit = [&](sInt_32 next)
            {
                sInt_32 estimated = std::max(step + 1 + row[next], earliest);
                if (estimated <= bound && !sIs_Occupied(obstacles, step + 1, next) &&
                    (next == vertex || !sIs_Occupied(obstacles, step, next)))
                {
                    reach(static_cast<sUInt_64>(step + 1) * vertex_Count + next, index, estimated);
                }
            };
            visit(vertex);
            neighbor_table.visit_Neighbors(vertex, visit);
        }
    }
    for (const Reached& reached : m_Reached)
    {
        m_reached_Bits[reached.m_node >> 6] &= ~(static_cast<sUInt_64>(1) << (reached.m_node & 63));
    }
    return arrival;
}

sUInt_64 sSpaceTimePathSearch::get_MemoryBytes() const
{
    sUInt_64 buckets = m_Buckets.capacity() * sizeof(std::vector<sInt_32>);
    for (const std::vector<sInt_32>& bucket : m_Buckets)
    {
        buckets += bucket.capacity() * sizeof(sInt_32);
    }
    return m_Reached.capacity() * sizeof(Reached) + m_reached_Bits.capacity() * sizeof(sUInt_64) + buckets;
}

sMultirobotSolution sMake_PathPlan(const std::vector<std::vector<sInt_32>>& paths)
{
    sMultirobotSolution plan;
    size_t steps = 0;
    for (const std::vector<sInt_32>& path : paths)
    {
        steps = std::max(steps, path.size());
    }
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
