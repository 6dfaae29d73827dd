/*
 * Makes random robot instances on a grid with blocked cells. Drawing comes first: the kept cells
 * are numbered as vertices, then two shuffles over these numbers give the start and goal places.
 * Generating runs the same draw and turns its cells into a graph, so both forms agree for equal
 * arguments. Results go to the caller's object only after the last check has passed.
 */
#include "multirobot/grid_instance_generator.h"

#include "foundation/split_mix64.h"
#include "graph/grid_graph.h"

#include <numeric>
#include <utility>

namespace sMovra
{

namespace
{

// The first robot_count entries of a seeded shuffle of 0 ... vertex_count - 1.
std::vector<sInt_32> draw_DistinctVertices(sInt_32 vertex_count, sInt_32 robot_count, sSplitMix64& random)
{
    std::vector<sInt_32> vertices(vertex_count);
    std::iota(vertices.begin(), vertices.end(), 0);
    // Step i swaps in a pick from the places i and up, so earlier picks stay put and no vertex
    // comes twice. With 5 vertices and i = 2, j is 2, 3 or 4. Needs robot_count <= vertex_count,
    // or the range to pick from would run empty.
    for (sInt_32 i = 0; i < robot_count; ++i)
    {
        const sInt_32 j =
            i + static_cast<sInt_32>(random.next_Below(static_cast<sUInt_64>(vertex_count - i)));
        std::swap(vertices[i], vertices[j]);
    }
    vertices.resize(robot_count);
    return vertices;
}

} // namespace

sInt_64 sGridInstanceDraw::calc_EdgeCount() const
{
    // 64 bits, as a grid can have nearly two edges a cell.
    sInt_64 count = 0;
    sGridGraph::visit_Edges(m_width, m_height, m_cell_Vertices, m_vertex_Cells,
                            [&count](sInt_32, sInt_32) { ++count; });
    return count;
}

std::vector<sGridCell> sGridInstanceDraw::calc_VertexCells() const
{
    std::vector<sGridCell> cells;
    cells.reserve(m_vertex_Cells.size());
    for (const sInt_32 cell : m_vertex_Cells)
    {
        // In a grid 5 wide, cell 7 is column 2, row 1.
        cells.push_back({cell % m_width, cell / m_width});
    }
    return cells;
}

sInt_32 sDraw_GridInstance(sInt_32 width, sInt_32 height, double blocked_share, sInt_32 robot_count,
                           sUInt_64 seed, sGridInstanceDraw& draw)
{
    if (width < 1 || height < 1 || robot_count < 0)
    {
        return sGRID_INSTANCE_SIZE_ERROR;
    }
    sGridInstanceDraw drawn;
    drawn.m_width = width;
    drawn.m_height = height;
    sGridGraph::number_Cells(sGridGraph::draw_FreeCells(width, height, blocked_share, seed, true),
                             drawn.m_cell_Vertices, drawn.m_vertex_Cells);
    const sInt_32 vertex_count = drawn.get_VertexCount();
    // The count is known only once the region is kept, and must be checked before the shuffles,
    // which rely on it.
    if (robot_count > vertex_count)
    {
        return sGRID_INSTANCE_ROBOTS_ERROR;
    }
    // A stream of its own, so that the robots do not repeat the draws that
    // blocked the cells.
    sSplitMix64 random(seed ^ 0xA5A5A5A5A5A5A5A5ULL);
    drawn.m_initial_arrangement =
        sMake_Arrangement(vertex_count, draw_DistinctVertices(vertex_count, robot_count, random));
    // Goes on in the same random stream, so swapping the two draws would change the instance that
    // a seed gives.
    drawn.m_goal_arrangement =
        sMake_Arrangement(vertex_count, draw_DistinctVertices(vertex_count, robot_count, random));
    draw = std::move(drawn);
    return 0;
}

sInt_32 sGenerate_GridInstance(sInt_32 width, sInt_32 height, double blocked_share, sInt_32 robot_count,
                               sUInt_64 seed, sGridInstance& grid_instance)
{
    sGridInstanceDraw draw;
    const sInt_32 result = sDraw_GridInstance(width, height, blocked_share, robot_count, seed, draw);
    if (result != 0)
    {
        return result;
    }
    grid_instance.m_width = width;
    grid_instance.m_height = height;
    // Built in place: a copy of a large graph costs as much as the graph.
    sMultirobotInstance& instance = grid_instance.m_instance;
    // Drops any graph that the caller's object still holds.
    instance.m_environment = sUndirectedGraph();
    instance.m_environment.add_Vertices(draw.get_VertexCount());
    sGridGraph::visit_Edges(width, height, draw.m_cell_Vertices, draw.m_vertex_Cells,
                            [&instance](sInt_32 u, sInt_32 v) { instance.m_environment.add_Edge(u, v); });
    instance.m_initial_arrangement = std::move(draw.m_initial_arrangement);
    instance.m_goal_arrangement = std::move(draw.m_goal_arrangement);
    grid_instance.m_vertex_Cells = draw.calc_VertexCells();
    return 0;
}

} // namespace sMovra
