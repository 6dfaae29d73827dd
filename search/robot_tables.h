#ifndef MOVRA_SEARCH_ROBOT_TABLES_H
#define MOVRA_SEARCH_ROBOT_TABLES_H

// What the robot-by-robot planners and improvers read of an instance, made
// once: the neighbour table, each robot's start and goal (robots 0 ... R - 1
// here) and the hops from every vertex to each goal.

#include "graph/distance_table.h"
#include "graph/neighbor_table.h"
#include "multirobot/multirobot_instance.h"

#include <vector>

namespace sMovra
{

struct sRobotTables
{
    sRobotTables() = default;
    // The goal rows point into the distance table.
    sRobotTables(const sRobotTables&) = delete;
    sRobotTables& operator=(const sRobotTables&) = delete;

    // Pre: every robot stands on a vertex and has a goal vertex.
    void setup_Tables(const sMultirobotInstance& instance);

    // Hops from the robot's start to its goal.
    sInt_32 get_Distance(size_t robot) const { return m_goal_Rows[robot][m_starts[robot]]; }
    // The largest and the sum of the robots' distances: bounds of the makespan and the sum of costs.
    sInt_32 calc_LargestDistance() const;
    sInt_64 calc_DistanceSum() const;

    sNeighborTable m_neighbors;
    sDistanceTable m_distances;
    std::vector<sInt_32> m_starts;
    std::vector<sInt_32> m_goals;
    std::vector<const sInt_32*> m_goal_Rows; // robot -> m_distances' row of its goal
};

} // namespace sMovra

#endif
