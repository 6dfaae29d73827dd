/*
 * Answers queries about cells from the hop distances of one cached robot, recomputed whenever a
 * different robot is asked about, so queries grouped by robot cost least.
 */
#include "cost/lateness_filter.h"

namespace sMovra
{

sLatenessFilter::sLatenessFilter(const sMultirobotInstance& instance, sInt_32 lateness)
    : m_instance(instance), m_lateness(lateness)
{
    m_neighbors.build_Table(instance.m_environment);
}

bool sLatenessFilter::admits(sInt_32 robot_id, sInt_32 vertex_id, sInt_32 layer) const
{
    if (robot_id != m_robot_id)
    {
        prepare(robot_id);
    }
    // Negative hop counts are turned away before the sum. With distance 5 and lateness 2, a vertex
    // 3 hops away is admitted up to layer 4.
    return vertex_id == m_goal ||
           (m_to_Goal[vertex_id] >= 0 && sInt_64(layer) + m_to_Goal[vertex_id] <= sInt_64(m_deadline));
}

void sLatenessFilter::prepare(sInt_32 robot_id) const
{
    m_robot_id = robot_id;
    m_goal = m_instance.m_goal_arrangement.get_RobotLocation(robot_id);
    sSpread_Hops(m_neighbors, {m_goal}, m_to_Goal, m_queue);
    const sInt_32 distance = m_to_Goal[m_instance.m_initial_arrangement.get_RobotLocation(robot_id)];
    m_deadline = distance + m_lateness;
}

} // namespace sMovra
