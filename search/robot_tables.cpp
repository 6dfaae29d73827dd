/*
 * Fills the per-robot tables from an instance and reduces the start-to-goal distances to their
 * maximum and sum; both results are 0 until setup_Tables has run.
 */
#include "search/robot_tables.h"

#include <algorithm>

namespace sMovra
{

void sRobotTables::setup_Tables(const sMultirobotInstance& instance)
{
    m_neighbors.build_Table(instance.m_environment);
    m_distances.setup_Graph(instance.m_environment);
    m_starts.clear();
    m_goals.clear();
    m_goal_Rows.clear();
    // Arrangements number robots from 1, the tables from 0: robot_id 5 lands at index 4.
    for (sInt_32 robot_id = 1; robot_id <= instance.m_initial_arrangement.get_RobotCount(); ++robot_id)
    {
        m_starts.push_back(instance.m_initial_arrangement.get_RobotLocation(robot_id));
        m_goals.push_back(instance.m_goal_arrangement.get_RobotLocation(robot_id));
        // Only a raw pointer is kept, so the row must stay at its address while later goals are
        // looked up.
        m_goal_Rows.push_back(m_distances[m_goals.back()].data());
    }
}

sInt_32 sRobotTables::calc_LargestDistance() const
{
    sInt_32 largest = 0;
    for (size_t robot = 0; robot < m_starts.size(); ++robot)
    {
        largest = std::max(largest, get_Distance(robot));
    }
    return largest;
}

sInt_64 sRobotTables::calc_DistanceSum() const
{
    sInt_64 sum = 0;
    for (size_t robot = 0; robot < m_starts.size(); ++robot)
    {
        sum += get_Distance(robot);
    }
    return sum;
}

} // namespace sMovra
