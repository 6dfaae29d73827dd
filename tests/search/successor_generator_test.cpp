#include "graph/distance_table.h"
#include "search/search_fixtures.h"
#include "search/successor_generator.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// A branching 0 with the aisle 1 - 5 - 6 - 7 on one side and the side
// vertices 2, 3, 4 on the others. Robot 0 stands beside the branching on 2,
// robot 1 on the branching; both are bound into the aisle, robot 0 deeper,
// so robot 1 must let it in first.
struct OvertakeCase
{
    const char* name;
    bool following;
};

TEST(SuccessorGenerator, RobotAskedForRoomStepsOutOfTheRequestersWay)
{
    const Edge_list edges{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {5, 6}, {6, 7}};
    sMultirobotInstance instance = sMake_Instance(8, edges, {2, 0}, {7, 6});
    sNeighborTable neighbors;
    neighbors.build_Table(instance.m_environment);
    sDistanceTable distances;
    distances.setup_Graph(instance.m_environment);
    const std::vector<sInt_32> goals{7, 6};
    const std::vector<const sInt_32*> goal_rows{distances[7].data(), distances[6].data()};

    const OvertakeCase cases[] = {{"vacant rule", false}, {"following rule", true}};
    for (const OvertakeCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        for (sUInt_64 seed = 0; seed < 8; ++seed)
        {
            sSuccessorGenerator generator;
            generator.setup_Generator(neighbors, goals, goal_rows, seed);
            const sInt_32 from[] = {2, 0}, order[] = {0, 1};
            sInt_32 to[2];
            generator.begin_Successor(from, test_case.following);
            ASSERT_TRUE(generator.complete_Successor(order, to));
            generator.end_Successor();
            EXPECT_TRUE(to[1] == 3 || to[1] == 4) << "robot 1 went to " << to[1];
            // Under the following rule robot 0 enters the branching as robot 1 leaves it.
            EXPECT_EQ(test_case.following ? 0 : 2, to[0]);
        }
    }
}

} // namespace
} // namespace sMovra
