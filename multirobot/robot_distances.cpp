/*
 * Pairs each robot's start with its goal, measures all pairs in one call, and reduces the
 * distances to their maximum and sum.
 */
#include "multirobot/robot_distances.h"

#include "graph/pair_distances.h"

#include <algorithm>

namespace sMovra
{

std::vector<sInt_32> sCalc_RobotDistances(const sMultirobotInstance& instance)
{
    std::vector<sVertexPair> journeys;
    // Robots count from 1, so journeys[r] is robot r + 1; the goal must hold at least as many
    // robots.
    for (sInt_32 robot_id = 1; robot_id <= instance.m_initial_arrangement.get_RobotCount(); ++robot_id)
    {
        journeys.push_back({instance.m_initial_arrangement.get_RobotLocation(robot_id),
                            instance.m_goal_arrangement.get_RobotLocation(robot_id)});
    }
    return sCalc_PairDistances(instance.m_environment, journeys);
}

sDistanceBounds sCalc_DistanceBounds(const sMultirobotInstance& instance)
{
    sDistanceBounds bounds;
    for (sInt_32 distance : sCalc_RobotDistances(instance))
    {
        // Distances 3, 5 and 2 raise m_makespan to 5 and add 10 to m_cost.
        bounds.m_makespan = std::max(bounds.m_makespan, distance);
        bounds.m_cost += distance;
    }
    return bounds;
}

} // namespace sMovra
