#include "graph/distance_table.h"
#include "search/search_fixtures.h"
#include "search/successor_generator.h"

#include <algorithm>
#include <utility>
#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// What a generator reads of an instance: its neighbours and the goals' rows.
struct GeneratorTables
{
    GeneratorTables(const sMultirobotInstance& instance, const std::vector<sInt_32>& goals)
    {
        neighbors.build_Table(instance.m_environment);
        distances.setup_Graph(instance.m_environment);
        for (sInt_32 goal : goals)
        {
            goal_rows.push_back(distances[goal].data());
        }
    }
    GeneratorTables(const GeneratorTables&) = delete; // the rows point into distances

    sNeighborTable neighbors;
    sDistanceTable distances;
    std::vector<const sInt_32*> goal_rows;
};

// A branching 0 with the aisle 1 - 5 - 6 - 7 on one side and the side
// vertices 2, 3, 4 on the others. Robot 0 stands beside the branching on 2,
// robot 1 on the branching, both bound into the aisle, and robot 0 asks
// robot 1 for room. They must enter the aisle deeper goal first: robot 1
// steps aside (3 or 4) for a robot 0 bound deeper, and leads the way (1)
// when its own goal is the deeper one.
struct AisleCase
{
    const char* name;
    bool following;
    std::vector<sInt_32> goals;
    std::vector<sInt_32> robot1_next; // where robot 1 may go
    sInt_32 robot0_next;
};

TEST(SuccessorGenerator, RobotsEnterAnAisleDeeperGoalFirst)
{
    const Edge_list edges{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {5, 6}, {6, 7}};
    sNeighborTable neighbors;
    sDistanceTable distances;
    {
        sMultirobotInstance instance = sMake_Instance(8, edges, {2, 0}, {7, 6});
        neighbors.build_Table(instance.m_environment);
        distances.setup_Graph(instance.m_environment);
    }
    // Under the following rule robot 0 enters the branching as robot 1 leaves it.
    const AisleCase cases[] = {
        {"vacant rule, robot 0 deeper", false, {7, 6}, {3, 4}, 2},
        {"following rule, robot 0 deeper", true, {7, 6}, {3, 4}, 0},
        {"vacant rule, robot 1 deeper", false, {6, 7}, {1}, 2},
        {"following rule, robot 1 deeper", true, {6, 7}, {1}, 0},
    };
    for (const AisleCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        const std::vector<const sInt_32*> goal_rows{distances[test_case.goals[0]].data(),
                                                    distances[test_case.goals[1]].data()};
        for (sUInt_64 seed = 0; seed < 8; ++seed)
        {
            sSuccessorGenerator generator;
            generator.setup_Generator(neighbors, test_case.goals, goal_rows, seed);
            const sInt_32 from[] = {2, 0}, order[] = {0, 1};
            sInt_32 to[2];
            generator.begin_Successor(from, test_case.following);
            ASSERT_TRUE(generator.complete_Successor(order, to));
            generator.end_Successor();
            EXPECT_NE(test_case.robot1_next.end(),
                      std::find(test_case.robot1_next.begin(), test_case.robot1_next.end(), to[1]))
                << "robot 1 went to " << to[1];
            EXPECT_EQ(test_case.robot0_next, to[0]);
        }
    }
}

// The 3x3 grid 0 1 2 / 3 4 5 / 6 7 8: robot 0 in the middle bound for the
// corner 2, robots 1 and 2 on its two ways there (1 and 5). Blocked by robots
// that stay (fixed by constraints), robot 0 goes round (3 or 7); behind a
// robot that leaves it waits, as the vertex opens in the next step. Robots 1
// and 2 on their goals, not fixed, are asked for room but have none (robots
// 3, 4 and 5 stay on 0, 2 and 8): robot 0 goes round too.
struct JamCase
{
    const char* name;
    std::vector<sInt_32> from;
    std::vector<sInt_32> goals;
    std::vector<std::pair<sInt_32, sInt_32>> fixed; // robot, vertex
    std::vector<sInt_32> order;
    std::vector<sInt_32> expected;
};

TEST(SuccessorGenerator, RobotInAJamGoesRoundItAndWaitsBehindALeavingOne)
{
    const JamCase cases[] = {
        {"both ways held by robots that stay", {4, 1, 5}, {2, 1, 5}, {{1, 1}, {2, 5}}, {1, 2, 0}, {3, 7}},
        {"one way left in this step", {4, 1, 5}, {2, 1, 5}, {{1, 0}, {2, 5}}, {1, 2, 0}, {4}},
        {"both ways held by robots without room",
         {4, 1, 5, 0, 2, 8},
         {2, 1, 5, 0, 6, 8},
         {{3, 0}, {4, 2}, {5, 8}},
         {3, 4, 5, 0, 1, 2},
         {3, 7}},
    };
    for (const JamCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        const GeneratorTables tables(sMake_Instance(9, sGrid_Edges(3, 3), test_case.from, test_case.goals),
                                     test_case.goals);
        for (sUInt_64 seed = 0; seed < 8; ++seed)
        {
            sSuccessorGenerator generator;
            generator.setup_Generator(tables.neighbors, test_case.goals, tables.goal_rows, seed);
            std::vector<sInt_32> to(test_case.from.size());
            generator.begin_Successor(test_case.from.data(), false);
            for (const auto& fixed : test_case.fixed)
            {
                generator.fix_Robot(fixed.first, fixed.second);
            }
            ASSERT_TRUE(generator.complete_Successor(test_case.order.data(), to.data()));
            generator.end_Successor();
            EXPECT_NE(test_case.expected.end(),
                      std::find(test_case.expected.begin(), test_case.expected.end(), to[0]))
                << "robot 0 went to " << to[0];
        }
    }
}

// Robot 0 on vertex 0 of a grid, its goal 2 steps right and 1 down or 2 by
// 2, has two equally near vacant ways on. On the 3 x 2 grid it takes the
// one with two ways on nearer its goal (1, not 3); on the 3 x 3 grid, where
// both have two, the one without a robot beside it (3: robot 1 stands on
// its goal at 2, next to 1), whatever the seed.
struct RoomCase
{
    const char* name;
    sInt_32 width;
    sInt_32 height;
    std::vector<sInt_32> from;
    std::vector<sInt_32> goals;
    sInt_32 expected;
};

TEST(SuccessorGenerator, TiesGoToMoreWaysOnThenFewerRobotsAround)
{
    const RoomCase cases[] = {{"more ways on", 3, 2, {0}, {5}, 1}, {"fewer robots around", 3, 3, {0, 2}, {8, 2}, 3}};
    for (const RoomCase& test_case : cases)
    {
        SCOPED_TRACE(test_case.name);
        const sInt_32 vertex_count = test_case.width * test_case.height;
        const GeneratorTables tables(
            sMake_Instance(vertex_count, sGrid_Edges(test_case.width, test_case.height), test_case.from, test_case.goals),
            test_case.goals);
        const std::vector<sInt_32> order{0, 1};
        for (sUInt_64 seed = 0; seed < 8; ++seed)
        {
            sSuccessorGenerator generator;
            generator.setup_Generator(tables.neighbors, test_case.goals, tables.goal_rows, seed);
            std::vector<sInt_32> to(test_case.from.size());
            generator.begin_Successor(test_case.from.data(), false);
            ASSERT_TRUE(generator.complete_Successor(order.data(), to.data()));
            generator.end_Successor();
            EXPECT_EQ(test_case.expected, to[0]) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace sMovra
