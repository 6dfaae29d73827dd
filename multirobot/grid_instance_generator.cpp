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

sInt_32 sGenerate_GridInstance(sInt_32 width, sInt_32 height, double blocked_share, sInt_32 robot_count,
                               sUInt_64 seed, sGridInstance& grid_instance)
{
    if (width < 1 || height < 1 || robot_count < 0)
    {
        return sGRID_INSTANCE_SIZE_ERROR;
    }
    const sGridGraph grid(width, height, blocked_share, seed, true);
    const sInt_32 vertex_count = grid.get_Graph().get_VertexCount();
    if (robot_count > vertex_count)
    {
        return sGRID_INSTANCE_ROBOTS_ERROR;
    }
    // A stream of its own, so that the robots do not repeat the draws that
    // blocked the cells.
    sSplitMix64 random(seed ^ 0xA5A5A5A5A5A5A5A5ULL);
    const std::vector<sInt_32> starts = draw_DistinctVertices(vertex_count, robot_count, random);
    const std::vector<sInt_32> goals = draw_DistinctVertices(vertex_count, robot_count, random);

    grid_instance.m_width = width;
    grid_instance.m_height = height;
    grid_instance.m_instance = sMultirobotInstance(grid.get_Graph(), sMake_Arrangement(vertex_count, starts),
                                                   sMake_Arrangement(vertex_count, goals));
    grid_instance.m_vertex_Cells.clear();
    for (sInt_32 v = 0; v < vertex_count; ++v)
    {
        grid_instance.m_vertex_Cells.push_back({grid.get_VertexColumn(v), grid.get_VertexRow(v)});
    }
    return 0;
}

} // namespace sMovra
