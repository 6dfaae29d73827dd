/*
 * A table of robots per step and vertex is kept up to date by adding and taking back whole paths.
 * A path is priced against it step by step, while the model sums the waiting costs on one goal in
 * advance.
 */
#include "search/space_time_counts.h"

namespace sMovra
{

void sSpaceTimeCounts::reset_Counts(sInt_32 vertex_count, sInt_32 horizon)
{
    m_vertex_Count = vertex_count;
    m_horizon = horizon;
    m_Counts.assign(static_cast<size_t>(horizon + 1) * vertex_count, 0);
}

void sSpaceTimeCounts::add_Path(const std::vector<sInt_32>& path, sInt_32 delta)
{
    for (sInt_32 step = 0; step <= m_horizon; ++step)
    {
        m_Counts[static_cast<size_t>(step) * m_vertex_Count + path[step]] += delta;
    }
}

sInt_32 sSpaceTimeCounts::count_Conflicts(const std::vector<sInt_32>& path) const
{
    sInt_32 conflicts = 0;
    for (sInt_32 step = 1; step <= m_horizon; ++step)
    {
        conflicts += count_Step(path, step);
    }
    return conflicts;
}

sCountedRobotsModel::sCountedRobotsModel(const sSpaceTimeCounts& counts, sInt_32 goal)
    : m_counts(counts), m_stay_Costs(counts.get_Horizon() + 1, 0)
{
    // Running backwards makes each entry the sum over the later steps only: goal counts 1, 0, 2 at
    // steps 1 to 3 with horizon 3 give costs 3, 2, 2, 0.
    for (sInt_32 step = counts.get_Horizon() - 1; step >= 0; --step)
    {
        m_stay_Costs[step] = m_stay_Costs[step + 1] + counts.get_Count(step + 1, goal);
    }
}

} // namespace sMovra
