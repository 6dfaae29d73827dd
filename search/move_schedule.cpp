#include "search/move_schedule.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace sMovra
{

namespace
{

// A robot's stay on a vertex over configurations first ... last.
struct Stay
{
    sInt_32 m_robot;
    sInt_32 m_vertex;
    sInt_32 m_first;
    sInt_32 m_last;
    bool m_kept;
};

// The configurations as rows of one array, with the robots' detours taken out.
std::vector<sInt_32> sRemove_Detours(const std::vector<const sInt_32*>& configurations, sInt_32 robot_count,
                                     sInt_32 vertex_count)
{
    const sInt_32 count = static_cast<sInt_32>(configurations.size());
    std::vector<Stay> stays; // robot by robot, in time order
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        for (sInt_32 index = 0; index < count; ++index)
        {
            sInt_32 vertex = configurations[index][robot];
            if (index == 0 || vertex != stays.back().m_vertex)
            {
                stays.push_back(Stay{robot, vertex, index, index, true});
            }
            stays.back().m_last = index;
        }
    }
    // The stays on each vertex in time order (they never overlap), and each stay's place there.
    std::vector<sInt_32> by_vertex(stays.size());
    for (size_t stay = 0; stay < stays.size(); ++stay)
    {
        by_vertex[stay] = static_cast<sInt_32>(stay);
    }
    std::sort(by_vertex.begin(), by_vertex.end(),
              [&stays](sInt_32 one, sInt_32 other)
              {
                  return stays[one].m_vertex != stays[other].m_vertex
                             ? stays[one].m_vertex < stays[other].m_vertex
                             : stays[one].m_first < stays[other].m_first;
              });
    std::vector<sInt_32> places(stays.size());
    for (size_t place = 0; place < by_vertex.size(); ++place)
    {
        places[by_vertex[place]] = static_cast<sInt_32>(place);
    }

    // The edges the robots move along, as neighbour lists.
    std::vector<std::pair<sInt_32, sInt_32>> edges;
    for (size_t stay = 1; stay < stays.size(); ++stay)
    {
        if (stays[stay].m_robot == stays[stay - 1].m_robot)
        {
            edges.emplace_back(stays[stay - 1].m_vertex, stays[stay].m_vertex);
            edges.emplace_back(stays[stay].m_vertex, stays[stay - 1].m_vertex);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<sInt_32> first_edges(vertex_count + 1, 0);
    for (const auto& edge : edges)
    {
        ++first_edges[edge.first + 1];
    }
    std::partial_sum(first_edges.begin(), first_edges.end(), first_edges.begin());
    auto is_Edge = [&](sInt_32 from, sInt_32 to)
    {
        for (sInt_32 edge = first_edges[from]; edge < first_edges[from + 1]; ++edge)
        {
            if (edges[edge].second == to)
            {
                return true;
            }
        }
        return false;
    };

    // A detour taken out frees vertices, which may let other robots lose theirs.
    for (bool changed = true; changed;)
    {
        changed = false;
        for (size_t stay = 0; stay < stays.size(); ++stay)
        {
            Stay& current = stays[stay];
            if (!current.m_kept)
            {
                continue;
            }
            // The robot may stay on its vertex until another robot stands there.
            sInt_32 limit = count;
            for (size_t place = places[stay] + 1;
                 place < by_vertex.size() && stays[by_vertex[place]].m_vertex == current.m_vertex; ++place)
            {
                const Stay& later = stays[by_vertex[place]];
                if (later.m_kept && later.m_robot != current.m_robot)
                {
                    limit = later.m_first;
                    break;
                }
            }
            // Its latest stay before then back on the vertex or next to it.
            size_t next = stay + 1;
            while (next < stays.size() && !stays[next].m_kept)
            {
                ++next;
            }
            size_t target = 0;
            for (size_t later = next + 1; later < stays.size() && stays[later].m_robot == current.m_robot &&
                                          stays[later].m_first < limit;
                 ++later)
            {
                if (stays[later].m_kept && (stays[later].m_vertex == current.m_vertex ||
                                            is_Edge(current.m_vertex, stays[later].m_vertex)))
                {
                    target = later;
                }
            }
            if (target == 0)
            {
                continue;
            }
            bool back = stays[target].m_vertex == current.m_vertex;
            for (size_t skipped = stay + 1; skipped < target + (back ? 1 : 0); ++skipped)
            {
                stays[skipped].m_kept = false;
            }
            current.m_last = back ? stays[target].m_last : stays[target].m_first - 1;
            changed = true;
        }
    }

    std::vector<sInt_32> rows(static_cast<size_t>(count) * robot_count);
    for (const Stay& stay : stays)
    {
        for (sInt_32 index = stay.m_kept ? stay.m_first : stay.m_last + 1; index <= stay.m_last; ++index)
        {
            rows[static_cast<size_t>(index) * robot_count + stay.m_robot] = stay.m_vertex;
        }
    }
    return rows;
}

} // namespace

sScheduleCost sSchedule_Moves(const std::vector<const sInt_32*>& given, sInt_32 robot_count,
                              sInt_32 vertex_count, sMultirobotSolution& solution)
{
    sScheduleCost cost;
    if (given.empty())
    {
        return cost;
    }
    const std::vector<sInt_32> rows = sRemove_Detours(given, robot_count, vertex_count);
    std::vector<const sInt_32*> configurations;
    for (size_t index = 0; index < given.size(); ++index)
    {
        configurations.push_back(rows.data() + index * robot_count);
    }
    std::vector<sInt_32> occupants(vertex_count, 0);  // robot + 1, as the moves are placed
    std::vector<sInt_32> vacated(vertex_count, -1);   // step in which the vertex was last left
    std::vector<sInt_32> last_moves(robot_count, -1); // step of the robot's latest move
    std::vector<sInt_32> placed(robot_count, -1);     // transition whose move of the robot is placed
    std::vector<sInt_32> chain;
    for (sInt_32 robot = 0; robot < robot_count; ++robot)
    {
        occupants[configurations[0][robot]] = robot + 1;
        vacated[configurations[0][robot]] = INT_MAX; // occupied: not enterable before it is left
    }

    for (size_t transition = 1; transition < configurations.size(); ++transition)
    {
        const sInt_32* from = configurations[transition - 1];
        const sInt_32* to = configurations[transition];
        for (sInt_32 robot = 0; robot < robot_count; ++robot)
        {
            // The robots of a chain go after the one whose vertex they enter.
            chain.clear();
            for (sInt_32 link = robot;
                 link >= 0 && from[link] != to[link] && placed[link] != static_cast<sInt_32>(transition);
                 link = occupants[to[link]] - 1)
            {
                placed[link] = static_cast<sInt_32>(transition);
                chain.push_back(link);
            }
            for (auto link = chain.rbegin(); link != chain.rend(); ++link)
            {
                sInt_32 mover = *link;
                sInt_32 step = std::max(last_moves[mover], vacated[to[mover]]) + 1;
                solution.add_Move(step, sMultirobotSolution::Move(mover + 1, from[mover], to[mover]));
                vacated[from[mover]] = step;
                occupants[from[mover]] = 0;
                occupants[to[mover]] = mover + 1;
                vacated[to[mover]] = INT_MAX;
                last_moves[mover] = step;
                cost.m_makespan = std::max(cost.m_makespan, step + 1);
            }
        }
    }
    for (sInt_32 last_move : last_moves)
    {
        cost.m_sum_of_Costs += last_move + 1;
    }
    return cost;
}

} // namespace sMovra
