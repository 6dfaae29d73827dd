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

    EXPECT_EQ(1, placement.calc_Heuristic(0, 3));
    EXPECT_EQ(0, placement.calc_Heuristic(3, 3));
    EXPECT_EQ(0, placement.calc_Heuristic(goal, goal));
    EXPECT_EQ(2, placement.calc_Heuristic(instance.m_initial_arrangement, goal));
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
    EXPECT_EQ(-1 + 1, distance.calc_Heuristic(sMake_Arrangement(5, {4, 3}), goal));
    EXPECT_EQ(0, distance.calc_Heuristic(sRobotArrangement(), sRobotArrangement()));
}

TEST(AstarHeuristic, DistanceMatrixFollowsTheLastInstance)
{
    sAstarHeuristic_Distance distance;
    distance.setup_Instance(sMake_Instance(2, sPath_Edges(2), {0}, {1}));
    distance.setup_Instance(sMake_PathInstance());

    ASSERT_EQ(5u, distance.m_distance_Matrix.size());
    EXPECT_EQ((std::vector<sInt_32>{3, 2, 1, 0, -1}), distance.m_distance_Matrix[3]);
    EXPECT_EQ((std::vector<sInt_32>{-1, -1, -1, -1, 0}), distance.m_distance_Matrix[4]);
}

TEST(AstarHeuristic, DistanceMatrixPrintsTabSeparatedRows)
{
    sAstarHeuristic_Distance distance;
    distance.setup_Instance(sMake_Instance(2, sPath_Edges(2), {0}, {1}));

    EXPECT_EQ("Distance matrix:\n\t0\t1\t\n0:\t0\t1\t\n1:\t1\t0\t\n",
              sCapture_Stdout([&] { distance.to_String_matrix(""); }));
    EXPECT_EQ("  Distance matrix:\n  \t0\t1\t\n  0:\t0\t1\t\n  1:\t1\t0\t\n",
              sCapture_Stdout([&] { distance.to_String_matrix("  "); }));

    // No vertices: the title and an empty header, nothing read beyond the matrix.
    sAstarHeuristic_Distance empty;
    empty.setup_Instance(sMultirobotInstance());
    EXPECT_EQ("Distance matrix:\n\t\n", sCapture_Stdout([&] { empty.to_String_matrix(""); }));
}

} // namespace
} // namespace sMovra
