/*
 * Checks grid maps turned into graphs: numbering of free cells, edges, neighbour order, seeded
 * blocking and the reduction to the largest connected region. Maps are compared as text with '.'
 * for free and '@' for blocked cells, and a shared helper verifies that cells, vertices and edges
 * agree. Distances then confirm which cells can reach one another.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "foundation/split_mix64.h"
#include "graph/grid_graph.h"

using namespace sMovra;

namespace
{

// Keeps the stored order of the arcs, which the test on neighbour order depends on.
std::vector<sInt_32> neighbor_IDs(const sUndirectedGraph& graph, sInt_32 vertex_id)
{
    std::vector<sInt_32> ids;
    for (const sArc* arc : graph.get_Vertex(vertex_id)->m_Neighbors)
    {
        ids.push_back(arc->m_target->m_id);
    }
    return ids;
}

// Free cells and vertices correspond one to one, in row-major order, and
// edges join exactly the free cells that share a side.
void expect_Consistent(const sGridGraph& grid)
{
    const sUndirectedGraph& graph = grid.get_Graph();
    sInt_32 next_id = 0;
    for (sInt_32 row = 0; row < grid.get_Height(); ++row)
    {
        for (sInt_32 column = 0; column < grid.get_Width(); ++column)
        {
            const sInt_32 id = grid.get_CellVertex(column, row);
            if (id == sGridGraph::BLOCKED_CELL)
            {
                continue;
            }
            // The counter moves on only at free cells, so ids must run without gaps. A failed
            // ASSERT leaves this helper but not the test that called it.
            ASSERT_EQ(id, next_id++);
            EXPECT_EQ(grid.get_VertexColumn(id), column);
            EXPECT_EQ(grid.get_VertexRow(id), row);
        }
    }
    // Together with the loop above, this rules out vertices that belong to no cell.
    ASSERT_EQ(graph.get_VertexCount(), next_id);
    for (sInt_32 u = 0; u < graph.get_VertexCount(); ++u)
    {
        for (sInt_32 v = 0; v < graph.get_VertexCount(); ++v)
        {
            // Distance in columns plus rows: 1 for cells sharing a side, 2 for diagonal ones and 0
            // for a cell and itself, which must not be adjacent.
            const int gap = std::abs(grid.get_VertexColumn(u) - grid.get_VertexColumn(v)) +
                            std::abs(grid.get_VertexRow(u) - grid.get_VertexRow(v));
            EXPECT_EQ(graph.is_Adjacent(u, v), gap == 1) << u << " " << v;
        }
    }
}

} // namespace

TEST(GridGraph, FullGridHasManhattanDistancesAndFixedNeighbourOrder)
{
    sGridGraph grid(4, 3);
    const sUndirectedGraph& graph = grid.get_Graph();
    EXPECT_EQ(graph.get_VertexCount(), 12);
    // Each of the 3 rows has 3 horizontal edges and each of the 4 columns 2 vertical ones, 17 in
    // all.
    EXPECT_EQ(graph.get_EdgeCount(), 3 * 3 + 4 * 2);
    EXPECT_EQ(grid.to_String_map(), "....\n....\n....\n");
    expect_Consistent(grid);

    // Up, left, right, down.
    EXPECT_EQ(neighbor_IDs(graph, grid.get_CellVertex(1, 1)), (std::vector<sInt_32>{1, 4, 6, 9}));
    // In the corner, up and left are missing and the others keep their order: right is 1, down is
    // 4.
    EXPECT_EQ(neighbor_IDs(graph, grid.get_CellVertex(0, 0)), (std::vector<sInt_32>{1, 4}));

    sUndirectedGraph::Distances_2d_vector distances;
    graph.calc_AllPairsShortestPaths(distances);
    for (sInt_32 u = 0; u < 12; ++u)
    {
        for (sInt_32 v = 0; v < 12; ++v)
        {
            // With 4 columns, u % 4 is the column and u / 4 the row. From 1 to 11 that is |1 - 3|
            // + |0 - 2| = 4.
            EXPECT_EQ(distances[u][v], std::abs(u % 4 - v % 4) + std::abs(u / 4 - v / 4));
        }
    }
    // Cells outside the grid count as blocked, so callers may ask about them.
    EXPECT_TRUE(grid.is_Blocked(-1, 0));
    EXPECT_TRUE(grid.is_Blocked(4, 0));
    EXPECT_TRUE(grid.is_Blocked(0, 3));
}

TEST(GridGraph, BlockedCellsAreReproducibleFromTheSeed)
{
    // Pinned maps: the same arguments must give these on every machine.
    const sGridGraph grid(10, 5, 0.3, 7);
    EXPECT_EQ(grid.to_String_map(), ".@.....@.@\n"
                                    "...@......\n"
                                    "@.........\n"
                                    "..@.@@.@..\n"
                                    "@@..@@@..@\n");
    EXPECT_EQ(grid.get_Graph().get_VertexCount(), 35); // exactly 30 % of 50 blocked
    expect_Consistent(grid);

    EXPECT_EQ(sGridGraph(10, 5, 0.3, 7).to_String_map(), grid.to_String_map());
    EXPECT_NE(sGridGraph(10, 5, 0.3, 8).to_String_map(), grid.to_String_map());

    // Pins the generator by itself, which helps to tell a change in it from a change in how the
    // grid draws its cells.
    sSplitMix64 generator(0);
    EXPECT_EQ(generator.next_Value(), 0xE220A8397B1DCDAFULL);
}

TEST(GridGraph, ConnectedOnlyKeepsTheLargestRegion)
{
    const sGridGraph loose(6, 4, 0.4, 2);
    const sGridGraph connected(6, 4, 0.4, 2, true);
    EXPECT_EQ(loose.to_String_map(), ".@@@..\n.....@\n.@@...\n@..@@@\n");
    // The two free cells at columns 1 and 2 of the last row are cut off from the region of 12
    // cells above. They become blocked here, and the rest of the map stays the same.
    EXPECT_EQ(connected.to_String_map(), ".@@@..\n.....@\n.@@...\n@@@@@@\n");
    expect_Consistent(connected);

    sUndirectedGraph::Distances_2d_vector distances;
    connected.get_Graph().calc_AllPairsShortestPaths(distances);
    for (const auto& row : distances)
    {
        for (sInt_32 distance : row)
        {
            EXPECT_GE(distance, 0);
        }
    }
    loose.get_Graph().calc_AllPairsShortestPaths(distances);
    // Cell (1, 3) lies in the cut-off pair and vertex 0 in the large region; -1 marks a pair
    // without a path.
    EXPECT_EQ(distances[loose.get_CellVertex(1, 3)][0], -1);
}

TEST(GridGraph, DegenerateSizesAndShares)
{
    // A share of 1 blocks every cell, and a larger one must act the same rather than look for more
    // cells than exist.
    for (double share : {1.0, 2.0})
    {
        const sGridGraph all_blocked(3, 3, share, 1);
        EXPECT_EQ(all_blocked.get_Graph().get_VertexCount(), 0);
        EXPECT_EQ(all_blocked.to_String_map(), "@@@\n@@@\n@@@\n");
    }
    // A negative share blocks nothing, so all 9 cells stay free.
    EXPECT_EQ(sGridGraph(3, 3, -0.5, 1).get_Graph().get_VertexCount(), 9);
    EXPECT_EQ(sGridGraph(0, 0).get_Graph().get_VertexCount(), 0);
    // With no cells there is no largest region to pick, and the map must simply be empty.
    EXPECT_EQ(sGridGraph(0, 0, 0.5, 3, true).to_String_map(), "");
    const sGridGraph line(5, 1, 0.0, 0, true);
    // Five cells in a row are joined by 4 edges, and keeping the largest region removes none of
    // them.
    EXPECT_EQ(line.get_Graph().get_EdgeCount(), 4);
    EXPECT_EQ(line.get_Graph().calc_ShortestPath(0, 4), 4);
}
