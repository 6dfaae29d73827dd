#ifndef MOVRA_SEARCH_SPACE_TIME_OCCUPANCY_H
#define MOVRA_SEARCH_SPACE_TIME_OCCUPANCY_H

#include "foundation/definitions.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace sMovra
{

// Which robot stands on which vertex at which step of a plan, kept as each
// vertex's stays (a robot on the vertex from one step to another), which
// grow with the moves of the plan, beside one bit per vertex and step for
// the searches' frequent question whether anybody is there. A path's last
// vertex is held for ever: robots stand still after the horizon.
class sSpaceTimeOccupancy
{
public:
    static constexpr sInt_32 FOREVER = std::numeric_limits<sInt_32>::max();

    // Forgets every stay; vertices are 0 ... vertex_count - 1, paths end at the horizon.
    void reset_Occupancy(sInt_32 vertex_count, sInt_32 horizon);
    // Records that the robot stands on path[t] at every step t >= first, on
    // the last vertex for ever. Pre: 1 <= first < path.size() = horizon + 1,
    // and no other recorded robot stands on those vertices at those steps.
    void add_Path(sInt_32 robot, const std::vector<sInt_32>& path, sInt_32 first);
    // Takes back what add_Path recorded for the same robot, path and first step.
    void remove_Path(sInt_32 robot, const std::vector<sInt_32>& path, sInt_32 first);

    // The robot standing on the vertex at the step, -1 for none.
    sInt_32 find_Occupant(sInt_32 step, sInt_32 vertex) const;
    bool is_Occupied(sInt_32 step, sInt_32 vertex) const
    {
        size_t bit = static_cast<size_t>(std::min(step, m_horizon)) * m_vertex_Count + vertex;
        return (m_Occupied[bit >> 6] >> (bit & 63)) & 1;
    }
    // Calls visit(robot, from, to) for each stay on the vertex that overlaps
    // steps lo ... hi, in order of time (to is FOREVER for a last stay).
    template <typename Visit> void visit_Stays(sInt_32 vertex, sInt_32 lo, sInt_32 hi, const Visit& visit) const
    {
        const std::vector<Stay>& stays = m_Stays[vertex];
        for (auto stay = find_Stay(stays, lo); stay != stays.end() && stay->m_from <= hi; ++stay)
        {
            visit(stay->m_robot, stay->m_from, stay->m_to);
        }
    }
    // The same latest first.
    template <typename Visit> void visit_StaysBackwards(sInt_32 vertex, const Visit& visit) const
    {
        const std::vector<Stay>& stays = m_Stays[vertex];
        for (auto stay = stays.rbegin(); stay != stays.rend(); ++stay)
        {
            visit(stay->m_robot, stay->m_from, stay->m_to);
        }
    }
    // Bytes held, for measurements and bounds.
    sUInt_64 get_MemoryBytes() const;

private:
    struct Stay
    {
        sInt_32 m_from;
        sInt_32 m_to; // last step on the vertex, FOREVER for a last stay
        sInt_32 m_robot;
    };
    // The first stay that ends at the step or later.
    static std::vector<Stay>::const_iterator find_Stay(const std::vector<Stay>& stays, sInt_32 step);
    // Calls act(vertex, from, to) for each run of one vertex on the path from step first on.
    template <typename Act> static void visit_Runs(const std::vector<sInt_32>& path, sInt_32 first, const Act& act)
    {
        sInt_32 last = static_cast<sInt_32>(path.size()) - 1;
        for (sInt_32 from = first; from <= last;)
        {
            sInt_32 to = from;
            while (to < last && path[to + 1] == path[from])
            {
                ++to;
            }
            act(path[from], from, to == last ? FOREVER : to);
            from = to + 1;
        }
    }

    void mark_Run(sInt_32 vertex, sInt_32 from, sInt_32 to, bool occupied);

    std::vector<std::vector<Stay>> m_Stays; // per vertex, in order of time
    sUInt_64 m_stay_Count = 0;
    sInt_32 m_vertex_Count = 0;
    sInt_32 m_horizon = 0;
    std::vector<sUInt_64> m_Occupied; // bit step * V + vertex, steps up to the horizon
};

} // namespace sMovra

#endif
