/*
 * Checks three estimates of the moves left between vertices or whole arrangements: a constant
 * zero, a count of misplaced robots and a sum of shortest distances. A heuristic is first bound to
 * an instance with setup_Instance and then asked with two vertices or two arrangements. Most cases
 * use a tiny path whose values can be worked out by hand. The last test compares the distances
 * with the graph's own all-pairs matrix on generated grids.
 */
#include "foundation/split_mix64.h"
#include "multirobot/grid_instance_generator.h"
#include "search/astar_heuristic.h"
#include "search/search_fixtures.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

// 0 - 1 - 2 - 3 and a vertex 4 that nothing reaches.
sMultirobotInstance sMake_PathInstance()
{
    // The edges join the first four of the five vertices. Robot 1 goes from 0 to 3 and robot 2
    // from 1 to 2, so the distances are 3 and 1.
    return sMake_Instance(5, sPath_Edges(4), {0, 1}, {3, 2});
}

TEST(AstarHeuristic, TrivialIsAlwaysZero)
{
    sMultirobotInstance instance = sMake_PathInstance();
    sAstarHeuristic_Trivial trivial;
    trivial.setup_Instance(instance);

    EXPECT_EQ(0, trivial.calc_Heuristic(0, 3));
    EXPECT_EQ(0, trivial.calc_Heuristic(instance.m_initial_arrangement, instance.m_goal_arrangement));
}

TEST(AstarHeuristic, PlacementCountsMisplacedRobots)
{
    sMultirobotInstance instance = sMake_PathInstance();
    sAstarHeuristic_Placement placement;
    placement.setup_Instance(instance);
    const sRobotArrangement& goal = instance.m_goal_arrangement;

    // For a pair of vertices the estimate is 1 when they differ and 0 when they are equal, however
    // far apart they lie.
    EXPECT_EQ(1, placement.calc_Heuristic(0, 3));
    EXPECT_EQ(0, placement.calc_Heuristic(3, 3));
    EXPECT_EQ(0, placement.calc_Heuristic(goal, goal));
    EXPECT_EQ(2, placement.calc_Heuristic(instance.m_initial_arrangement, goal));
    // Robot 1 is already on its goal 3, while robot 2 stands on 0 instead of 2, so one robot is
    // misplaced.
    EXPECT_EQ(1, placement.calc_Heuristic(sMake_Arrangement(5, {3, 0}), goal));
    // Not even the placeholder location: the count starts from -1.
    EXPECT_EQ(-1, placement.calc_Heuristic(sRobotArrangement(), sRobotArrangement()));
}

TEST(AstarHeuristic, DistanceSumsHopsAndCountsUnreachableAsMinusOne)
{
    sMultirobotInstance instance = sMake_PathInstance();
    sAstarHeuristic_Distance distance;
    distance.setup_Instance(instance);
    const sRobotArrangement& goal = instance.m_goal_arrangement;

    EXPECT_EQ(3, distance.calc_Heuristic(0, 3));
    EXPECT_EQ(-1, distance.calc_Heuristic(0, 4));
    EXPECT_EQ(0, distance.calc_Heuristic(goal, goal));
    EXPECT_EQ(3 + 1, distance.calc_Heuristic(instance.m_initial_arrangement, goal));
    // Two robots swapped on adjacent vertices.
    EXPECT_EQ(2, distance.calc_Heuristic(sMake_Arrangement(5, {2, 3}), goal));
    // Robot 1 on the isolated vertex adds -1 and robot 2, one hop from its goal, adds 1. The sum
    // is 0 as at the goal itself, so a zero sum does not show that the goal is reached.
    EXPECT_EQ(-1 + 1, distance.calc_Heuristic(sMake_Arrangement(5, {4, 3}), goal));
    EXPECT_EQ(0, distance.calc_Heuristic(sRobotArrangement(), sRobotArrangement()));
}

TEST(AstarHeuristic, DistanceMatrixFollowsTheLastInstance)
{
    sAstarHeuristic_Distance distance;
    distance.setup_Instance(sMake_Instance(2, sPath_Edges(2), {0}, {1}));
    // The second setup must replace the two-vertex matrix entirely, both its size and its entries.
    distance.setup_Instance(sMake_PathInstance());

    ASSERT_EQ(5u, distance.m_distance_Matrix.size());
    EXPECT_EQ((std::vector<sInt_32>{3, 2, 1, 0, -1}), distance.m_distance_Matrix[3]);
    // Vertex 4 has no edges: its distance to itself is 0 and to the others -1.
    EXPECT_EQ((std::vector<sInt_32>{-1, -1, -1, -1, 0}), distance.m_distance_Matrix[4]);
}

TEST(AstarHeuristic, DistanceMatrixPrintsTabSeparatedRows)
{
    sAstarHeuristic_Distance distance;
    distance.setup_Instance(sMake_Instance(2, sPath_Edges(2), {0}, {1}));

    // A tab follows each number, the last one in a row included, and the indent is repeated on
    // every line.
    EXPECT_EQ("Distance matrix:\n\t0\t1\t\n0:\t0\t1\t\n1:\t1\t0\t\n",
              sCapture_Stdout([&] { distance.to_String_matrix(""); }));
    EXPECT_EQ("  Distance matrix:\n  \t0\t1\t\n  0:\t0\t1\t\n  1:\t1\t0\t\n",
              sCapture_Stdout([&] { distance.to_String_matrix("  "); }));

    // No vertices: the title and an empty header, nothing read beyond the matrix.
    sAstarHeuristic_Distance empty;
    empty.setup_Instance(sMultirobotInstance());
    EXPECT_EQ("Distance matrix:\n\t\n", sCapture_Stdout([&] { empty.to_String_matrix(""); }));
}

// The estimates as the all-pairs matrix gives them, for the robots' own goals
// and for any other vertex, on random grid instances.
TEST(AstarHeuristic, DistanceEstimatesAreTheAllPairsDistances)
{
    for (sUInt_64 seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sGridInstance grid;
        // The sizes derive from the seed and cycle with different periods, which varies their
        // combinations: seed 1 gives 4, 3 and 2. The seed in the trace is enough to rebuild a
        // failing instance.
        ASSERT_EQ(0, sGenerate_GridInstance(3 + seed % 7, 2 + seed % 5, 0.2, 1 + seed % 6, seed, grid));
        const sMultirobotInstance& instance = grid.m_instance;
        sUndirectedGraph::Distances_2d_vector matrix;
        // The expected values come straight from the graph, not from the heuristic under test.
        instance.m_environment.calc_AllPairsShortestPaths(matrix);
        sAstarHeuristic_Distance distance;
        distance.setup_Instance(instance);

        sSplitMix64 random(seed);
        sInt_32 vertex_count = instance.m_environment.get_VertexCount();
        sRobotArrangement current = instance.m_initial_arrangement;
        for (sInt_32 trial = 0; trial < 20; ++trial)
        {
            sInt_32 vertex = static_cast<sInt_32>(random.next_Below(vertex_count));
            sInt_32 target = static_cast<sInt_32>(random.next_Below(vertex_count));
            // The target is any vertex, so the estimate must also be right where no robot has its
            // goal.
            EXPECT_EQ(matrix[vertex][target], distance.calc_Heuristic(vertex, target));

            const sRobotArrangement& goal = instance.m_goal_arrangement;
            sInt_32 expected = 0;
            // Robots are numbered from 1, so the loop includes the robot count itself.
            for (sInt_32 robot = 1; robot <= current.get_RobotCount(); ++robot)
            {
                expected += matrix[current.get_RobotLocation(robot)][goal.get_RobotLocation(robot)];
            }
            EXPECT_EQ(expected, distance.calc_Heuristic(current, goal));
            // Another arrangement: a robot moves to a vacant vertex.
            sInt_32 robot = 1 + static_cast<sInt_32>(random.next_Below(current.get_RobotCount()));
            // The vertex drawn above is reused; if it is occupied, the arrangement stays as it is
            // for the next trial. The robot may jump to a vertex that is not adjacent, since the
            // estimate depends on locations alone.
            if (current.get_VertexOccupancy(vertex) == sRobotArrangement::VACANT_VERTEX)
            {
                current.move_Robot(robot, vertex);
            }
        }
        // The print shows the whole matrix, as it always did.
        std::string expected_print = "Distance matrix:\n\t";
        for (sInt_32 column = 0; column < vertex_count; ++column)
        {
            expected_print += std::to_string(column) + "\t";
        }
        expected_print += "\n";
        for (sInt_32 row = 0; row < vertex_count; ++row)
        {
            expected_print += std::to_string(row) + ":\t";
            for (sInt_32 entry : matrix[row])
            {
                expected_print += std::to_string(entry) + "\t";
            }
            expected_print += "\n";
        }
        // The print is taken after the estimates, so it also shows that asking for them left the
        // matrix intact.
        EXPECT_EQ(expected_print, sCapture_Stdout([&] { distance.to_String_matrix(""); }));
    }
}

} // namespace
} // namespace sMovra
