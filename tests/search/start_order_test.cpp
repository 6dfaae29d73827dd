#include "graph/distance_table.h"
#include "search/search_fixtures.h"
#include "search/start_order.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// On a 5 x 5 grid (vertex y * 5 + x) a vertex is on a robot's shortest way
// when it lies in the rectangle of the robot's start and goal.
struct StartOrderCase
{
    const char* name;
    std::vector<sInt_32> starts;
    std::vector<sInt_32> goals;
    std::vector<sInt_32> order;
};

TEST(StartOrder, FartherRobotsFirstAndGoalsInOthersWaysLater)
{
    const sMultirobotInstance grid = sMake_Instance(25, sGrid_Edges(5, 5), {0}, {0});
    sDistanceTable distances;
    distances.setup_Graph(grid.m_environment);
    const StartOrderCase cases[] = {
        {"farther first", {0, 24}, {1, 9}, {1, 0}},
        {"equal scores by number", {0, 4}, {10, 14}, {0, 1}},
        // Robot 0's goal (2, 2) is on both others' ways: 4 - 2 against 4 and 4.
        {"a goal in two others' ways", {0, 2, 10}, {12, 22, 14}, {1, 2, 0}},
    };
    for (const StartOrderCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        std::vector<const sInt_32*> goal_rows;
        for (sInt_32 goal : test_case.goals)
        {
            goal_rows.push_back(distances[goal].data());
        }
        EXPECT_EQ(test_case.order, sOrder_RobotsAtStart(test_case.starts, test_case.goals, goal_rows));
    }
}

} // namespace
} // namespace sMovra
