/*
 * Tests the random grid instance generator for three things: the structure of what it builds, the
 * same result for the same arguments, and refusal of requests that cannot be met. The structural
 * test goes from cells to edges to robot arrangements, each step relying on vertex ids the former
 * one has checked. The other two compare instances through the text made by instance_Print.
 */
#include "multirobot/grid_instance_generator.h"
#include "support/stream_capture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace sMovra
{
namespace
{

// Comparing text covers what m_instance prints; the width, height and cells kept beside it are not
// part of the comparison.
std::string instance_Print(const sGridInstance& grid_instance)
{
    return sCapture_Stream([&](FILE* file) { grid_instance.m_instance.to_Stream(file, ""); });
}

TEST(GridInstanceGenerator, RobotsAndGoalsAreDistinctAndReachable)
{
    // The cases include the extremes: no robots at all, six robots filling a 3 x 2 map, and a
    // single cell that must be both start and goal.
    struct Case
    {
        sInt_32 width, height;
        double blocked_share;
        sInt_32 robot_count;
        sUInt_64 seed;
    } cases[] = {
        {8, 8, 0.0, 10, 1}, {16, 9, 0.3, 40, 2}, {5, 5, 0.2, 0, 3}, {3, 2, 0.0, 6, 4}, {1, 1, 0.0, 1, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seed);
        sGridInstance grid_instance;
        ASSERT_EQ(
            sGenerate_GridInstance(c.width, c.height, c.blocked_share, c.robot_count, c.seed, grid_instance),
            0);
        const sMultirobotInstance& instance = grid_instance.m_instance;
        const sInt_32 vertex_count = instance.m_environment.get_VertexCount();
        EXPECT_EQ(grid_instance.m_width, c.width);
        EXPECT_EQ(grid_instance.m_height, c.height);
        // The vertex count is fixed only when nothing is blocked; 8 x 8 must then give 64.
        if (c.blocked_share == 0.0)
        {
            EXPECT_EQ(vertex_count, c.width * c.height);
        }
        ASSERT_EQ(static_cast<sInt_32>(grid_instance.m_vertex_Cells.size()), vertex_count);

        // Cells are distinct, inside the map, and neighbours are side by side.
        std::set<std::pair<sInt_32, sInt_32>> cells;
        for (const sGridCell& cell : grid_instance.m_vertex_Cells)
        {
            EXPECT_TRUE(cell.m_column >= 0 && cell.m_column < c.width && cell.m_row >= 0 &&
                        cell.m_row < c.height);
            cells.insert({cell.m_column, cell.m_row});
        }
        // The set merges equal cells, so its size reaches the vertex count only if no two vertices
        // share a cell.
        EXPECT_EQ(static_cast<sInt_32>(cells.size()), vertex_count);
        for (const sEdge& edge : instance.m_environment.m_Edges)
        {
            const sGridCell& u = grid_instance.m_vertex_Cells[edge.m_arc_vu.m_target->m_id];
            const sGridCell& v = grid_instance.m_vertex_Cells[edge.m_arc_uv.m_target->m_id];
            // The sum of column and row differences is 1 for side neighbours: cells 2,3 and 3,3
            // give 1 + 0. A diagonal step would give 2, a loop 0.
            EXPECT_EQ(std::abs(u.m_column - v.m_column) + std::abs(u.m_row - v.m_row), 1);
        }

        for (const sRobotArrangement* arrangement :
             {&instance.m_initial_arrangement, &instance.m_goal_arrangement})
        {
            EXPECT_EQ(arrangement->get_RobotCount(), c.robot_count);
            EXPECT_EQ(arrangement->get_VertexCount(), vertex_count);
            std::set<sInt_32> vertices;
            for (sInt_32 r = 1; r <= c.robot_count; ++r)
            {
                const sInt_32 vertex = arrangement->get_RobotLocation(r);
                // Asserted because the vertex is used as an index right below and again in the
                // distance table.
                ASSERT_TRUE(vertex >= 0 && vertex < vertex_count);
                // Location and occupancy are two views of one placement and must be inverse to
                // each other.
                EXPECT_EQ(arrangement->get_VertexOccupancy(vertex), r);
                vertices.insert(vertex);
            }
            EXPECT_EQ(static_cast<sInt_32>(vertices.size()), c.robot_count);
        }
        sUndirectedGraph::Distances_2d_vector distances;
        instance.m_environment.calc_AllPairsShortestPaths(distances);
        for (sInt_32 r = 1; r <= c.robot_count; ++r)
        {
            // Blocked cells can split the map, and unreachable pairs have distance -1, so 0 or
            // more means the robot can get to its goal.
            EXPECT_GE(distances[instance.m_initial_arrangement.get_RobotLocation(r)]
                               [instance.m_goal_arrangement.get_RobotLocation(r)],
                      0);
        }
    }
}

TEST(GridInstanceGenerator, SameArgumentsGiveTheSameInstance)
{
    sGridInstance first, second, other_seed;
    ASSERT_EQ(sGenerate_GridInstance(12, 7, 0.25, 9, 42, first), 0);
    ASSERT_EQ(sGenerate_GridInstance(12, 7, 0.25, 9, 42, second), 0);
    ASSERT_EQ(sGenerate_GridInstance(12, 7, 0.25, 9, 43, other_seed), 0);
    EXPECT_EQ(instance_Print(first), instance_Print(second));
    EXPECT_NE(instance_Print(first), instance_Print(other_seed));

    // Pinned draws on an open map: a change here breaks every recorded benchmark.
    sGridInstance pinned;
    ASSERT_EQ(sGenerate_GridInstance(4, 4, 0.0, 3, 7, pinned), 0);
    // Index 0 is a filler of -1 because robots count from 1: robot 1 starts at vertex 13, robot 2
    // at 7, robot 3 at 14.
    EXPECT_EQ(pinned.m_instance.m_initial_arrangement.m_robot_Locations,
              (std::vector<sInt_32>{-1, 13, 7, 14}));
    EXPECT_EQ(pinned.m_instance.m_goal_arrangement.m_robot_Locations, (std::vector<sInt_32>{-1, 15, 2, 5}));
}

TEST(GridInstanceGenerator, ImpossibleRequestsAreRefused)
{
    sGridInstance grid_instance;
    ASSERT_EQ(sGenerate_GridInstance(2, 2, 0.0, 1, 1, grid_instance), 0);
    // Printed from a valid instance, so the last check can show that the five refused calls left
    // it as it was.
    const std::string before = instance_Print(grid_instance);
    EXPECT_EQ(sGenerate_GridInstance(0, 5, 0.0, 1, 1, grid_instance), sGRID_INSTANCE_SIZE_ERROR);
    EXPECT_EQ(sGenerate_GridInstance(5, -1, 0.0, 1, 1, grid_instance), sGRID_INSTANCE_SIZE_ERROR);
    EXPECT_EQ(sGenerate_GridInstance(5, 5, 0.0, -1, 1, grid_instance), sGRID_INSTANCE_SIZE_ERROR);
    // Ten robots cannot stand on nine cells; in the next call, a blocked share of 1.0 leaves no
    // room even for one.
    EXPECT_EQ(sGenerate_GridInstance(3, 3, 0.0, 10, 1, grid_instance), sGRID_INSTANCE_ROBOTS_ERROR);
    EXPECT_EQ(sGenerate_GridInstance(3, 3, 1.0, 1, 1, grid_instance), sGRID_INSTANCE_ROBOTS_ERROR);
    EXPECT_EQ(instance_Print(grid_instance), before);
}

} // namespace
} // namespace sMovra
