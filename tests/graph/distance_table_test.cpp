/*
 * Checks a table of hop distances that computes one row per target vertex when it is first needed
 * and keeps it until another graph is set. The rows must equal the all-pairs matrix, and rows
 * added by several threads must equal those computed one at a time. The row count shows when work
 * was done and when it was saved.
 */
#include "graph/distance_table.h"
#include "graph/grid_graph.h"
#include "support/multirobot_fixtures.h"

#include <gtest/gtest.h>

namespace sMovra
{
namespace
{

TEST(DistanceTable, RowsAreTheSingleSourceDistances)
{
    std::vector<sUndirectedGraph> graphs;
    for (sUInt_64 seed = 1; seed <= 40; ++seed)
    {
        graphs.push_back(sMake_RandomGraph(seed));
    }
    graphs.push_back(sGridGraph(9, 7, 0.3, 5).get_Graph());
    for (size_t index = 0; index < graphs.size(); ++index)
    {
        const sUndirectedGraph& graph = graphs[index];
        SCOPED_TRACE("graph " + std::to_string(index));
        sUndirectedGraph::Distances_2d_vector matrix;
        graph.calc_AllPairsShortestPaths(matrix);
        sDistanceTable table;
        table.setup_Graph(graph);
        // Stops the test on a mismatch, since the loops below index both tables by vertex.
        ASSERT_EQ(matrix.size(), table.size());
        for (sInt_32 target = 0; target < graph.get_VertexCount(); ++target)
        {
            EXPECT_EQ(matrix[target], table[target]);
            for (sInt_32 vertex = 0; vertex < graph.get_VertexCount(); ++vertex)
            {
                EXPECT_EQ(matrix[vertex][target], table.get_Distance(vertex, target));
            }
        }
    }
}

TEST(DistanceTable, RowsAreComputedOnceAndForgottenWithTheGraph)
{
    sDistanceTable table;
    table.setup_Graph(sGridGraph(4, 4).get_Graph());
    EXPECT_EQ(0, table.get_RowCount());
    table.add_Target(5);
    table.add_Target(5);
    EXPECT_EQ(1, table.get_RowCount());
    // Opposite corners of a 4 x 4 grid are 3 + 3 = 6 steps apart. Asking for the distance needs a
    // row that is not there yet, so the count grows to two.
    EXPECT_EQ(6, table.get_Distance(0, 15));
    EXPECT_EQ(2, table.get_RowCount());

    table.setup_Graph(sGridGraph(2, 1).get_Graph());
    EXPECT_EQ(0, table.get_RowCount());
    // The size is the number of vertices, not of computed rows, which is still zero here.
    EXPECT_EQ(2u, table.size());
    EXPECT_EQ((std::vector<sInt_32>{1, 0}), table[1]);
}

TEST(DistanceTable, RowsAddedOnThreadsAreThoseAddedOneByOne)
{
    // Two components: rows hold -1 across them.
    sUndirectedGraph graph = sGridGraph(9, 7, 0.3, 5).get_Graph();
    const sInt_32 vertex_count = graph.get_VertexCount();
    sDistanceTable one_by_one;
    one_by_one.setup_Graph(graph);
    std::vector<sInt_32> targets;
    for (sInt_32 vertex = 0; vertex < vertex_count; vertex += 3)
    {
        targets.push_back(vertex);
    }
    targets.push_back(0); // a repeat
    // The grid has at most 9 x 7 = 63 cells, so at most 21 distinct targets: 64 threads are more
    // than there are rows to compute.
    for (sInt_32 thread_count : {1, 3, 64})
    {
        SCOPED_TRACE(std::to_string(thread_count) + " threads");
        sDistanceTable table;
        table.setup_Graph(graph);
        table.add_Target(3); // known already
        table.add_Targets(targets, thread_count);
        // Every third vertex from 0 makes the count round up: 10 vertices would give 0, 3, 6 and
        // 9, and (10 + 2) / 3 = 4. Neither the repeated 0 nor the known 3 may add a row.
        EXPECT_EQ((vertex_count + 2) / 3, table.get_RowCount());
        for (sInt_32 vertex = 0; vertex < vertex_count; vertex += 3)
        {
            EXPECT_EQ(one_by_one[vertex], table[vertex]);
        }
        // Unchanged after the reads, so add_Targets had already made these rows and indexing did
        // not have to fill any in.
        EXPECT_EQ((vertex_count + 2) / 3, table.get_RowCount());
    }
    sDistanceTable table;
    table.setup_Graph(graph);
    table.add_Targets({}, 4);
    EXPECT_EQ(0, table.get_RowCount());
}

} // namespace
} // namespace sMovra
