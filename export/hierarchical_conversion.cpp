/*
 * Rebuilds the initial and the goal arrangement of a robot instance as agent arrangements over the
 * same environment, keeping the robot numbers.
 */
#include "export/hierarchical_conversion.h"

namespace sMovra
{

namespace
{

sHierarchicalArrangement as_Agents(const sRobotArrangement& robots, sInt_32 vertex_count)
{
    sEntityArrangement agents(vertex_count, robots.get_RobotCount());
    for (sInt_32 robot = 1; robot <= robots.get_RobotCount(); ++robot)
    {
        const sInt_32 vertex = robots.get_RobotLocation(robot);
        // A robot without a vertex is skipped, leaving its agent at the UNDEFINED_LOCATION it was
        // constructed with.
        if (vertex >= 0)
        {
            agents.place_Entity(robot, vertex);
        }
    }
    // An entity count of 0 makes the object count read 0, where a default-constructed arrangement
    // would report -1.
    return sHierarchicalArrangement(sEntityArrangement(vertex_count, 0), agents);
}

} // namespace

sHierarchicalRelocationInstance sMake_HierarchicalInstance(const sMultirobotInstance& instance)
{
    const sInt_32 vertex_count = instance.m_environment.get_VertexCount();
    return sHierarchicalRelocationInstance(instance.m_environment,
                                           as_Agents(instance.m_initial_arrangement, vertex_count),
                                           as_Agents(instance.m_goal_arrangement, vertex_count));
}

} // namespace sMovra
