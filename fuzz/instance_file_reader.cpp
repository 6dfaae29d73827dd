// The instance file reader on arbitrary bytes (the seeds hold grid lines and
// " @column,row" cells): it must return; an instance it accepts must have no
// loop, no repeated edge, consistent arrangements of the same robots, and for
// a grid distinct cells inside it joined only to neighbours; and the ordinary
// readers must make the same graph and arrangements of the same bytes.

#include "fuzz_input.h"
#include "multirobot/instance_file.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace
{

using namespace sMovra;

// Each occupied vertex must name a robot whose recorded location is that same vertex, so two
// vertices cannot hold one robot. Together with the final count this makes the two maps exact
// inverses of each other.
void check_Arrangement(const sRobotArrangement& arrangement, sInt_32 vertex_count)
{
    sFuzz_Require(arrangement.get_VertexCount() == vertex_count);
    sInt_32 occupied = 0;
    for (sInt_32 v = 0; v < vertex_count; ++v)
    {
        const sInt_32 robot = arrangement.get_VertexOccupancy(v);
        if (robot != sRobotArrangement::VACANT_VERTEX)
        {
            // The range test comes first so that get_RobotLocation is asked only about ids from 1
            // to the robot count.
            sFuzz_Require(robot >= 1 && robot <= arrangement.get_RobotCount() &&
                          arrangement.get_RobotLocation(robot) == v);
            ++occupied;
        }
    }
    // The robots met are distinct by the check above, so equal counts mean none is missing: with 3
    // robots and only 2 of them on vertices, 2 != 3 fails here.
    sFuzz_Require(occupied == arrangement.get_RobotCount());
}

void check_Instance(const sGridInstance& grid)
{
    const sUndirectedGraph& graph = grid.m_instance.m_environment;
    const sInt_32 vertex_count = graph.get_VertexCount();
    check_Arrangement(grid.m_instance.m_initial_arrangement, vertex_count);
    check_Arrangement(grid.m_instance.m_goal_arrangement, vertex_count);
    sFuzz_Require(grid.m_instance.m_initial_arrangement.get_RobotCount() ==
                  grid.m_instance.m_goal_arrangement.get_RobotCount());
    std::set<std::pair<sInt_32, sInt_32>> edges, cells;
    for (const sEdge& edge : graph.m_Edges)
    {
        // The arc named vu targets u and the arc named uv targets v, so the endpoints come out in
        // the order the edge was added.
        const sInt_32 u = edge.m_arc_vu.m_target->m_id, v = edge.m_arc_uv.m_target->m_id;
        sFuzz_Require(u != v && u >= 0 && v >= 0 && u < vertex_count && v < vertex_count);
        // Ordering the pair makes 2-5 and 5-2 the same key, so insert reports a repeat whichever
        // way round the edge was given.
        sFuzz_Require(edges.insert({std::min(u, v), std::max(u, v)}).second);
        // A positive width marks a grid; a plain graph has no cells to compare.
        if (grid.m_width > 0)
        {
            const sGridCell& a = grid.m_vertex_Cells[u];
            const sGridCell& b = grid.m_vertex_Cells[v];
            // The column and row differences must sum to 1: cells (2,3) and (2,4) give 0 + 1,
            // while a diagonal pair gives 2.
            sFuzz_Require(std::abs(a.m_column - b.m_column) + std::abs(a.m_row - b.m_row) == 1);
        }
    }
    if (grid.m_width > 0)
    {
        sFuzz_Require(static_cast<sInt_32>(grid.m_vertex_Cells.size()) == vertex_count);
        for (const sGridCell& cell : grid.m_vertex_Cells)
        {
            sFuzz_Require(cell.m_column >= 0 && cell.m_row >= 0 && cell.m_column < grid.m_width &&
                          cell.m_row < grid.m_height);
            sFuzz_Require(cells.insert({cell.m_column, cell.m_row}).second);
        }
    }
}

// Writes the edges in stored order, such as "0-1 1-2 ", so comparing two texts also compares edge
// order and endpoint order, not just the set of edges.
std::string edge_List(const sUndirectedGraph& graph)
{
    std::string text;
    for (const sEdge& edge : graph.m_Edges)
    {
        text += std::to_string(edge.m_arc_vu.m_target->m_id) + "-" + std::to_string(edge.m_arc_uv.m_target->m_id) +
                " ";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Passing the size keeps zero bytes in the data, which would otherwise end the string early.
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    sGridInstance grid;
    sReadError error;
    if (sRead_InstanceStream(input, grid, error) != 0)
    {
        sFuzz_Require(!error.m_reason.empty() && error.m_line >= 0);
        return 0;
    }
    check_Instance(grid);
    sRead_FuzzInput(data, size,
                    [&grid](FILE* stream)
                    {
                        sUndirectedGraph graph;
                        sRobotArrangement initial, goal;
                        sFuzz_Require(graph.from_Stream_multirobot(stream) == 0);
                        // The previous reader has moved the stream position, and each reader needs
                        // the bytes from the start.
                        std::rewind(stream);
                        sFuzz_Require(initial.from_Stream_multirobot(stream, 0) == 0);
                        std::rewind(stream);
                        // The last argument selects the arrangement: 0 reads the initial one, 1
                        // the goal.
                        sFuzz_Require(goal.from_Stream_multirobot(stream, 1) == 0);
                        sFuzz_Require(graph.get_VertexCount() == grid.m_instance.m_environment.get_VertexCount());
                        sFuzz_Require(edge_List(graph) == edge_List(grid.m_instance.m_environment));
                        sFuzz_Require(initial == grid.m_instance.m_initial_arrangement);
                        sFuzz_Require(goal == grid.m_instance.m_goal_arrangement);
                    });
    return 0;
}
