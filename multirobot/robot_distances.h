#ifndef MOVRA_MULTIROBOT_ROBOT_DISTANCES_H
#define MOVRA_MULTIROBOT_ROBOT_DISTANCES_H

// The robots' hop distances from their starts to their goals, the ground of
// the makespan and sum-of-costs lower bounds, in memory proportional to the
// graph and the robots (no row kept per goal).

#include "multirobot/multirobot_instance.h"

#include <vector>

namespace sMovra
{

// Entry r - 1 is robot r's distance. Pre: every robot stands on a vertex and
// its goal vertex is connected to it.
std::vector<sInt_32> sCalc_RobotDistances(const sMultirobotInstance& instance);

// The largest and the sum of the robots' distances: lower bounds of the
// makespan and of the sum of costs.
struct sDistanceBounds
{
    sInt_32 m_makespan = 0;
    sInt_64 m_cost = 0;
};
sDistanceBounds sCalc_DistanceBounds(const sMultirobotInstance& instance);

} // namespace sMovra

#endif
