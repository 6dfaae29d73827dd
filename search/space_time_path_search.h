#ifndef MOVRA_SEARCH_SPACE_TIME_PATH_SEARCH_H
#define MOVRA_SEARCH_SPACE_TIME_PATH_SEARCH_H

#include "graph/neighbor_table.h"
#include "multirobot/multirobot_solution.h"
#include "search/space_time_occupancy.h"

#include <vector>

namespace sMovra
{

// What one robot's search must keep clear of: every robot on its start at
// step 0 and the robots placed in the occupancy from step 1 on.
struct sSpaceTimeObstacles
{
    const sSpaceTimeOccupancy* m_occupancy = nullptr;
    const std::vector<sInt_32>* m_start_Occupants = nullptr; // vertex -> robot + 1 there at step 0, 0 for none
};

// One robot's earliest arrival by a search over (vertex, step) that keeps the
// vacancy rule against the obstacles: it enters a vertex only when nobody
// stands there at the step before or at the step itself, nobody else enters
// a vertex while it stands there, and once on its goal it stays there for
// ever, so it arrives only after everybody else has left the goal for good.
// Node step * V + vertex; every node it reaches is kept with the one it came
// from, the bits marking reached nodes are cleared after each search.
class sSpaceTimePathSearch
{
public:
    // At most this many nodes per search (0: no bound): past it the search fails.
    void set_NodeLimit(sUInt_64 node_limit) { m_node_Limit = node_limit; }

    // The robot's earliest walk from start to goal arriving by step `bound`
    // (row: hops from every vertex to the goal), written into path: path[t]
    // for t up to the arrival, the goal from there to path's end. Returns the
    // arrival, -1 when there is none (path then unspecified). The robot's
    // own entries in the obstacles are ignored.
    // Pre: path.size() > bound; robots stand still after the occupancy's horizon.
    sInt_32 find_Path(const sNeighborTable& neighbor_table, const sSpaceTimeObstacles& obstacles, sInt_32 robot,
                      sInt_32 start, sInt_32 goal, const sInt_32* row, sInt_32 bound, std::vector<sInt_32>& path);

    // The last step at which a robot other than this one stands on the vertex
    // (up to the horizon), -1 for none.
    static sInt_32 find_LastOther(const sSpaceTimeObstacles& obstacles, sInt_32 robot, sInt_32 vertex,
                                  sInt_32 horizon);

    // Bytes held, for bounds.
    sUInt_64 get_MemoryBytes() const;

private:
    struct Reached
    {
        sUInt_64 m_node;
        sInt_32 m_came; // index into m_Reached, -1 for the start
    };

    sUInt_64 m_node_Limit = 0;
    std::vector<Reached> m_Reached;
    std::vector<sUInt_64> m_reached_Bits;
    std::vector<std::vector<sInt_32>> m_Buckets; // open nodes (indices into m_Reached) by estimated arrival
};

// The moves of robots 1 ... R walking paths[r - 1] (the vertex at each step;
// a robot stands still after its path ends), step by step in robot order.
sMultirobotSolution sMake_PathPlan(const std::vector<std::vector<sInt_32>>& paths);

} // namespace sMovra

#endif
