// The cells a lateness leaves a robot: its goal at every layer, elsewhere
// only while it can still be home by its distance plus the lateness.

#include <gtest/gtest.h>

#include "cost/lateness_filter.h"
#include "support/multirobot_fixtures.h"

namespace sMovra
{
namespace test
{
namespace
{

TEST(LatenessFilter, AdmitsACellOnlyWhileTheGoalCanBeReachedInTime)
{
    // A path 0 - 1 - 2 - 3 with a pocket 4 at vertex 1. Robot 1 goes 0 -> 3
    // (distance 3), robot 2 goes 3 -> 4 (distance 3), asked alternately so
    // that the filter prepares each robot again.
    const sUndirectedGraph graph = sMake_Graph(5, {{0, 1}, {1, 2}, {2, 3}, {1, 4}});
    const sMultirobotInstance instance(graph, sMake_Arrangement(5, {0, 3}), sMake_Arrangement(5, {3, 4}));
    struct Case
    {
        sInt_32 m_lateness, m_robot_id, m_vertex_id, m_layer;
        bool m_admitted;
    };
    const Case cases[] = {
        {0, 1, 0, 0, true},   // on a shortest walk
        {0, 1, 0, 1, false},  // one step behind it
        {1, 1, 0, 1, true},   // as late as allowed
        {1, 1, 1, 3, false},  // 3 + 2 > 3 + 1
        {1, 1, 2, 3, true},   // 3 + 1 = 3 + 1
        {1, 1, 4, 1, true},   // a detour through the pocket: 1 + 3
        {1, 1, 4, 2, false},  // 2 + 3
        {1, 1, 3, 40, true},  // the goal, long after the deadline
        {1, 2, 3, 2, false},  // robot 2's goal is the pocket: 2 + 3 > 3 + 1
        {1, 2, 2, 2, true},   // 2 + 2 = 3 + 1
        {2, 2, 4, 0, true},   // its goal, at any layer
        {2, 1, 4, 4, false},  // 4 + 3 > 3 + 2
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "lateness " << c.m_lateness << ", robot " << c.m_robot_id << ", vertex "
                                          << c.m_vertex_id << ", layer " << c.m_layer);
        const sLatenessFilter filter(instance, c.m_lateness);
        EXPECT_EQ(filter.admits(c.m_robot_id, c.m_vertex_id, c.m_layer), c.m_admitted);
    }
    // One filter asked about both robots in turn keeps each robot's own goal.
    const sLatenessFilter filter(instance, 1);
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(filter.admits(1, 3, 9));
        EXPECT_FALSE(filter.admits(1, 4, 9));
        EXPECT_TRUE(filter.admits(2, 4, 9));
        EXPECT_FALSE(filter.admits(2, 3, 9));
    }
}

} // namespace
} // namespace test
} // namespace sMovra
