/*
 * Keeps the robots' stays on vertices in two forms that change together: sorted lists per vertex
 * that tell who is there, and a bit table that only tells whether anybody is. add_Path and
 * remove_Path split a path into runs and update both. reset_Occupancy sizes them and has to come
 * first.
 */
#include "search/space_time_occupancy.h"

#include <algorithm>

namespace sMovra
{

void sSpaceTimeOccupancy::reset_Occupancy(sInt_32 vertex_count, sInt_32 horizon)
{
    m_Stays.assign(vertex_count, std::vector<Stay>());
    m_stay_Count = 0;
    m_vertex_Count = vertex_count;
    m_horizon = horizon;
    // Rounded up to whole words: horizon 9 and 20 vertices need 200 bits, so 4 words.
    m_Occupied.assign((static_cast<size_t>(horizon + 1) * vertex_count + 63) / 64, 0);
}

void sSpaceTimeOccupancy::mark_Run(sInt_32 vertex, sInt_32 from, sInt_32 to, bool occupied)
{
    // An endless stay is cut at the horizon, the last step that has bits.
    for (sInt_32 step = from; step <= std::min(to, m_horizon); ++step)
    {
        size_t bit = static_cast<size_t>(step) * m_vertex_Count + vertex;
        sUInt_64 mask = static_cast<sUInt_64>(1) << (bit & 63);
        m_Occupied[bit >> 6] = occupied ? m_Occupied[bit >> 6] | mask : m_Occupied[bit >> 6] & ~mask;
    }
}

std::vector<sSpaceTimeOccupancy::Stay>::const_iterator sSpaceTimeOccupancy::find_Stay(const std::vector<Stay>& stays,
                                                                                        sInt_32 step)
{
    // Stays on a vertex do not overlap, so their ends ascend with their starts. With stays 2-4 and
    // 7-9, step 5 finds the second, so callers still have to compare m_from.
    return std::lower_bound(stays.begin(), stays.end(), step,
                            [](const Stay& stay, sInt_32 at) { return stay.m_to < at; });
}

void sSpaceTimeOccupancy::add_Path(sInt_32 robot, const std::vector<sInt_32>& path, sInt_32 first)
{
    visit_Runs(path, first,
               [&](sInt_32 vertex, sInt_32 from, sInt_32 to)
               {
                   std::vector<Stay>& stays = m_Stays[vertex];
                   stays.insert(stays.begin() + (find_Stay(stays, from) - stays.begin()), Stay{from, to, robot});
                   ++m_stay_Count;
                   mark_Run(vertex, from, to, true);
               });
}

void sSpaceTimeOccupancy::remove_Path(sInt_32 robot, const std::vector<sInt_32>& path, sInt_32 first)
{
    visit_Runs(path, first,
               [&](sInt_32 vertex, sInt_32 from, sInt_32)
               {
                   std::vector<Stay>& stays = m_Stays[vertex];
                   auto stay = stays.begin() + (find_Stay(stays, from) - stays.begin());
                   // A stay that does not match in robot and start is left alone, bits included.
                   if (stay != stays.end() && stay->m_robot == robot && stay->m_from == from)
                   {
                       mark_Run(vertex, stay->m_from, stay->m_to, false);
                       stays.erase(stay);
                       --m_stay_Count;
                   }
               });
}

sInt_32 sSpaceTimeOccupancy::find_Occupant(sInt_32 step, sInt_32 vertex) const
{
    const std::vector<Stay>& stays = m_Stays[vertex];
    auto stay = find_Stay(stays, step);
    return stay != stays.end() && stay->m_from <= step ? stay->m_robot : -1;
}

sUInt_64 sSpaceTimeOccupancy::get_MemoryBytes() const
{
    return m_Stays.capacity() * sizeof(std::vector<Stay>) + m_stay_Count * sizeof(Stay) +
           m_Occupied.capacity() * sizeof(sUInt_64);
}

} // namespace sMovra
