#ifndef MOVRA_COST_LATENESS_FILTER_H
#define MOVRA_COST_LATENESS_FILTER_H

// Keeps each robot within a number of steps of lateness: a plan whose sum of
// costs exceeds the sum of the distances by at most e has no robot more than
// e steps late, so robot r is on its goal to stay from its distance d(r) plus
// e on, and before that it stands only where it can still get there: at
// layer t on a vertex v with t + dist(v, goal) <= d(r) + e. The corridor
// bounds where a robot goes; this bounds when, which matters for the robots
// whose distance is far below the makespan (their cells after d(r) + e are
// gone, and their late literals beyond e are false at once).

#include <vector>

#include "encoding/cell_filter.h"
#include "foundation/definitions.h"
#include "graph/neighbor_table.h"
#include "multirobot/multirobot_instance.h"

namespace sMovra
{

class sLatenessFilter : public sCellFilter
{
public:
    // Pre: every robot stands on a vertex and can reach its goal; lateness >= 0.
    sLatenessFilter(const sMultirobotInstance& instance, sInt_32 lateness);

    // The robot's goal at any layer; elsewhere only while it can be home in time.
    bool admits(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const override;

private:
    // The hops to the robot's goal, computed when its first cell is asked.
    void prepare(sInt_32 robot_id) const;

    const sMultirobotInstance& m_instance;
    sInt_32 m_lateness;
    sNeighborTable m_neighbors;
    mutable sInt_32 m_robot_id = 0;
    mutable sInt_32 m_goal = -1;
    mutable sInt_32 m_deadline = 0; // the robot's distance plus the lateness
    mutable std::vector<sInt_32> m_to_Goal;
    mutable std::vector<sInt_32> m_queue;
};

} // namespace sMovra

#endif
