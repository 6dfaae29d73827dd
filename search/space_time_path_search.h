#ifndef MOVRA_SEARCH_SPACE_TIME_PATH_SEARCH_H
#define MOVRA_SEARCH_SPACE_TIME_PATH_SEARCH_H

#include "graph/neighbor_table.h"
#include "multirobot/multirobot_solution.h"
#include "search/space_time_occupancy.h"

#include <algorithm>
#include <vector>

namespace sMovra
{

// One robot's walk by a search over (vertex, step), node step * V + vertex,
// that takes the fewest conflicts with the other robots first and then the
// earliest arrival at the goal, on which the robot stays for ever. What a
// conflict is comes from a model (the robots it must keep clear of), which
// answers, for the robot searched:
//   sInt_32 stand_Cost(step, vertex): conflicts of standing on the vertex at
//       step - 1 while others stand there at the step, whether the robot
//       stays or leaves (nobody may enter a vertex while it is taken);
//   sInt_32 enter_Cost(step, vertex): conflicts of moving into the vertex at
//       the step: others there at the step or at the step before;
//   sInt_32 stay_Cost(step): conflicts of standing on the goal from the
//       step on for ever, beyond what stand_Cost counts at the step;
//   sInt_32 get_EarliestArrival(): no arrival is allowed before it;
// each one below 0 where the model forbids it. With a conflict cap of 0 the
// search only finds walks the model allows without conflicts.
class sSpaceTimePathSearch
{
public:
    static constexpr sInt_32 FORBIDDEN = -1;

    // At most this many nodes per search (0: no bound): past it the search fails.
    void set_NodeLimit(sUInt_64 node_limit) { m_node_Limit = node_limit; }

    // The walk from start to goal with at most `cap` conflicts (at most 250),
    // fewest first, then arriving earliest, by step `bound` (row: hops from
    // every vertex to the goal), written into path: path[t] for t up to the
    // arrival, the goal from there to path's end. Returns the arrival and
    // sets *conflicts (when given); -1 when there is none (path then
    // unspecified). Pre: path.size() > bound.
    template <typename Model>
    sInt_32 find_Path(const sNeighborTable& neighbor_table, const Model& model, sInt_32 start, sInt_32 goal,
                      const sInt_32* row, sInt_32 bound, sInt_32 cap, std::vector<sInt_32>& path,
                      sInt_32* conflicts = nullptr);

    // Bytes held, for bounds.
    sUInt_64 get_MemoryBytes() const;

private:
    struct Reached
    {
        sUInt_64 m_node;
        sInt_32 m_came;   // index into m_Reached, -1 for the start
        sInt_16 m_level;  // conflicts on the way here
        sInt_16 m_staying; // 1: the robot stays on the goal from here on
    };
    static constexpr sUInt_8 UNREACHED = 0xFF;

    // Sizes the tables for the search and empties the open lists.
    void prepare_Search(sUInt_64 nodes, sInt_32 bound, sInt_32 cap);
    // Opens the node at the level unless it was reached at a level as low.
    void reach_Node(sUInt_64 node, sInt_32 came, sInt_32 level, sInt_32 estimate, bool staying);
    bool is_Stale(const Reached& reached) const
    {
        return m_cap > 0 && !reached.m_staying && m_node_Levels[reached.m_node] < reached.m_level;
    }
    // Writes the walk ending at the reached goal node into path.
    void trace_Path(sInt_32 index, sInt_32 vertex_count, std::vector<sInt_32>& path) const;
    // Forgets the marks of this search's nodes.
    void clear_Marks();

    sUInt_64 m_node_Limit = 0;
    sInt_32 m_bound = 0;
    sInt_32 m_cap = 0;
    std::vector<Reached> m_Reached;
    std::vector<sUInt_64> m_reached_Bits;  // with a cap of 0
    std::vector<sUInt_8> m_node_Levels;    // with a cap above 0: least level reached, UNREACHED for none
    std::vector<std::vector<sInt_32>> m_Buckets; // open nodes (indices into m_Reached) by level, then estimated arrival
};

// The model that allows no conflict: keeps clear of every robot on its start
// at step 0 and of the robots placed in the occupancy from step 1 on (the
// robot's own entries aside), and lets the robot arrive only once everybody
// else has left its goal for good.
class sPlacedRobotsModel
{
public:
    sPlacedRobotsModel(const sSpaceTimeOccupancy& occupancy, const std::vector<sInt_32>& start_occupants,
                       sInt_32 robot, sInt_32 goal, sInt_32 horizon);

    sInt_32 stand_Cost(sInt_32 step, sInt_32 vertex) const
    {
        return is_Occupied(step, vertex) ? sSpaceTimePathSearch::FORBIDDEN : 0;
    }
    sInt_32 enter_Cost(sInt_32 step, sInt_32 vertex) const
    {
        return is_Occupied(step, vertex) || is_Occupied(step - 1, vertex) ? sSpaceTimePathSearch::FORBIDDEN : 0;
    }
    sInt_32 stay_Cost(sInt_32) const { return 0; }
    sInt_32 get_EarliestArrival() const { return m_earliest; }

private:
    bool is_Occupied(sInt_32 step, sInt_32 vertex) const
    {
        return step == 0 ? m_start_Occupants[vertex] != 0 : m_occupancy.is_Occupied(step, vertex);
    }

    const sSpaceTimeOccupancy& m_occupancy;
    const std::vector<sInt_32>& m_start_Occupants; // vertex -> robot + 1 there at step 0, 0 for none
    sInt_32 m_earliest;
};

// The moves of robots 1 ... R walking paths[r - 1] (the vertex at each step;
// a robot stands still after its path ends), step by step in robot order.
sMultirobotSolution sMake_PathPlan(const std::vector<std::vector<sInt_32>>& paths);

template <typename Model>
sInt_32 sSpaceTimePathSearch::find_Path(const sNeighborTable& neighbor_table, const Model& model, sInt_32 start,
                                        sInt_32 goal, const sInt_32* row, sInt_32 bound, sInt_32 cap,
                                        std::vector<sInt_32>& path, sInt_32* conflicts)
{
    const sInt_32 earliest = model.get_EarliestArrival();
    if (row[start] > bound || earliest > bound)
    {
        return -1;
    }
    const sInt_32 vertex_Count = neighbor_table.get_VertexCount();
    prepare_Search(static_cast<sUInt_64>(bound + 1) * vertex_Count, bound, cap);
    const sInt_32 first_Estimate = std::max(row[start], earliest);
    reach_Node(start, -1, 0, first_Estimate, false);
    sInt_32 arrival = -1, found_Level = 0;
    for (sInt_32 level = 0; level <= cap && arrival < 0; ++level)
    {
        for (sInt_32 estimate = first_Estimate; estimate <= bound && arrival < 0; ++estimate)
        {
            std::vector<sInt_32>& bucket = m_Buckets[static_cast<size_t>(level) * (bound + 1) + estimate];
            while (!bucket.empty() && arrival < 0 && (m_node_Limit == 0 || m_Reached.size() <= m_node_Limit))
            {
                const sInt_32 index = bucket.back();
                bucket.pop_back();
                const Reached reached = m_Reached[index];
                if (is_Stale(reached))
                {
                    continue;
                }
                const sInt_32 step = static_cast<sInt_32>(reached.m_node / vertex_Count);
                const sInt_32 vertex = static_cast<sInt_32>(reached.m_node % vertex_Count);
                if (reached.m_staying)
                {
                    trace_Path(reached.m_came, vertex_Count, path);
                    arrival = step;
                    found_Level = level;
                    break;
                }
                if (vertex == goal && step >= earliest)
                {
                    const sInt_32 stay = model.stay_Cost(step);
                    if (stay == 0)
                    {
                        trace_Path(index, vertex_Count, path);
                        arrival = step;
                        found_Level = level;
                        break;
                    }
                    if (stay > 0 && level + stay <= cap)
                    {
                        reach_Node(reached.m_node, index, level + stay, step, true);
                    }
                }
                const sInt_32 leave = step == bound ? FORBIDDEN : model.stand_Cost(step + 1, vertex);
                if (leave < 0 || level + leave > cap)
                {
                    continue;
                }
                auto visit = [&](sInt_32 next)
                {
                    const sInt_32 estimated = std::max(step + 1 + row[next], earliest);
                    const sInt_32 enter = next == vertex ? 0 : model.enter_Cost(step + 1, next);
                    if (estimated <= bound && enter >= 0 && level + leave + enter <= cap)
                    {
                        reach_Node(static_cast<sUInt_64>(step + 1) * vertex_Count + next, index,
                                   level + leave + enter, estimated, false);
                    }
                };
                visit(vertex);
                neighbor_table.visit_Neighbors(vertex, visit);
            }
        }
    }
    if (arrival >= 0 && conflicts != nullptr)
    {
        *conflicts = found_Level;
    }
    clear_Marks();
    return arrival;
}

} // namespace sMovra

#endif
