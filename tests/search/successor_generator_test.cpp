#include "graph/distance_table.h"
#include "search/search_fixtures.h"
#include "search/successor_generator.h"

#include <algorithm>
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

// The 3x3 grid 0 1 2 / 3 4 5 / 6 7 8: robot 0 in the middle bound for the
// corner 2, robots 1 and 2 on its two ways there (1 and 5), fixed by
// constraints. Blocked by robots that stay, robot 0 goes round (3 or 7);
// behind a robot that leaves it waits, as the vertex opens in the next step.
struct JamCase
{
    const char* name;
    sInt_32 first_next; // where robot 1 goes from vertex 1
    std::vector<sInt_32> expected;
};

TEST(SuccessorGenerator, RobotInAJamGoesRoundItAndWaitsBehindALeavingOne)
{
    sMultirobotInstance instance = sMake_Instance(9, sGrid_Edges(3, 3), {4, 1, 5}, {2, 1, 5});
    sNeighborTable neighbors;
    neighbors.build_Table(instance.m_environment);
    sDistanceTable distances;
    distances.setup_Graph(instance.m_environment);
    const std::vector<sInt_32> goals{2, 1, 5};
    const std::vector<const sInt_32*> goal_rows{distances[2].data(), distances[1].data(), distances[5].data()};

    const JamCase cases[] = {{"both ways held by robots that stay", 1, {3, 7}},
                             {"one way left in this step", 0, {4}}};
    for (const JamCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        for (sUInt_64 seed = 0; seed < 8; ++seed)
        {
            sSuccessorGenerator generator;
            generator.setup_Generator(neighbors, goals, goal_rows, seed);
            const sInt_32 from[] = {4, 1, 5}, order[] = {1, 2, 0};
            sInt_32 to[3];
            generator.begin_Successor(from, false);
            generator.fix_Robot(1, test_case.first_next);
            generator.fix_Robot(2, 5);
            ASSERT_TRUE(generator.complete_Successor(order, to));
            generator.end_Successor();
            EXPECT_NE(test_case.expected.end(),
                      std::find(test_case.expected.begin(), test_case.expected.end(), to[0]))
                << "robot 0 went to " << to[0];
        }
    }
}

} // namespace
} // namespace sMovra
