#include "multirobot/robot_distances.h"

#include "graph/pair_distances.h"

namespace sMovra
{

std::vector<sInt_32> sCalc_RobotDistances(const sMultirobotInstance& instance)
{
    std::vector<sVertexPair> journeys;
    for (sInt_32 robot_id = 1; robot_id <= instance.m_initial_arrangement.get_RobotCount(); ++robot_id)
    {
        journeys.push_back({instance.m_initial_arrangement.get_RobotLocation(robot_id),
                            instance.m_goal_arrangement.get_RobotLocation(robot_id)});
    }
    return sCalc_PairDistances(instance.m_environment, journeys);
}

} // namespace sMovra
