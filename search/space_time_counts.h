#ifndef MOVRA_SEARCH_SPACE_TIME_COUNTS_H
#define MOVRA_SEARCH_SPACE_TIME_COUNTS_H

#include "foundation/definitions.h"
#include "search/space_time_path_search.h"

#include <algorithm>
#include <vector>

namespace sMovra
{

// How many robots stand on each vertex at each step up to a horizon, after
// which every robot stands still: paths that may still conflict, as the
// prioritized planner's repair holds them.
class sSpaceTimeCounts
{
public:
    // Forgets every robot; vertices 0 ... vertex_count - 1, steps 0 ... horizon.
    void reset_Counts(sInt_32 vertex_count, sInt_32 horizon);
    // Counts (delta 1) or takes back (delta -1) a robot standing on path[t] at
    // every step t. Pre: path.size() = horizon + 1.
    void add_Path(const std::vector<sInt_32>& path, sInt_32 delta);
    sInt_32 get_Count(sInt_32 step, sInt_32 vertex) const
    {
        return m_Counts[static_cast<size_t>(std::min(step, m_horizon)) * m_vertex_Count + vertex];
    }
    sInt_32 get_Horizon() const { return m_horizon; }
    // The conflicts of a robot walking the path with the robots counted, the
    // way sCountedRobotsModel counts them. Pre: path.size() = horizon + 1.
    sInt_32 count_Conflicts(const std::vector<sInt_32>& path) const;
    // Calls visit(step) for each step at which the path conflicts with a counted robot.
    template <typename Visit> void visit_Conflicts(const std::vector<sInt_32>& path, const Visit& visit) const
    {
        for (sInt_32 step = 1; step <= m_horizon; ++step)
        {
            if (count_Step(path, step) > 0)
            {
                visit(step);
            }
        }
    }
    sUInt_64 get_MemoryBytes() const { return m_Counts.capacity() * sizeof(sUInt_16); }

private:
    // Conflicts of the robot's step from path[step - 1] to path[step].
    sInt_32 count_Step(const std::vector<sInt_32>& path, sInt_32 step) const
    {
        const sInt_32 from = path[step - 1], to = path[step];
        return get_Count(step, from) + (to == from ? 0 : get_Count(step, to) + get_Count(step - 1, to));
    }

    sInt_32 m_vertex_Count = 0;
    sInt_32 m_horizon = 0;
    std::vector<sUInt_16> m_Counts; // step * V + vertex
};

// The search model that counts a conflict for every robot counted that the
// robot would meet against the vacancy rule: on the vertex it stands on or
// enters, on the vertex it enters at the step before, on the vertex it
// leaves at the step; on its goal from its arrival to the horizon. The robot
// itself must not be counted.
class sCountedRobotsModel
{
public:
    sCountedRobotsModel(const sSpaceTimeCounts& counts, sInt_32 goal);

    sInt_32 stand_Cost(sInt_32 step, sInt_32 vertex) const { return m_counts.get_Count(step, vertex); }
    sInt_32 enter_Cost(sInt_32 step, sInt_32 vertex) const
    {
        return m_counts.get_Count(step, vertex) + m_counts.get_Count(step - 1, vertex);
    }
    sInt_32 stay_Cost(sInt_32 step) const { return m_stay_Costs[step]; }
    sInt_32 get_EarliestArrival() const { return 0; }

private:
    const sSpaceTimeCounts& m_counts;
    std::vector<sInt_32> m_stay_Costs; // step -> robots on the goal at the later steps
};

} // namespace sMovra

#endif
