// Writing instance files; the reader is in instance_file_reader.cpp.

#include "multirobot/instance_file.h"

#include "foundation/file_access.h"
#include "graph/grid_graph.h"

namespace sMovra
{

namespace
{

// Title and grid line, then the vertex section; cells may be null (no positions).
void write_Vertices(FILE* output, sInt_32 width, sInt_32 height, const sRobotArrangement& initial,
                    const sRobotArrangement& goal, const std::vector<sGridCell>* cells)
{
    std::fprintf(output, "Multirobot instance\n");
    if (cells != nullptr)
    {
        std::fprintf(output, "Grid: %d x %d\n", width, height);
    }
    std::fprintf(output, "V =\n");
    // Vertices go out by rising id with no blank line between them, since the reader ends the
    // section at the first line that does not start with "(".
    for (sInt_32 vertex = 0; vertex < initial.get_VertexCount(); ++vertex)
    {
        // Vertex 3 with robot 2 at the start and robot 5 at the goal gives "(3:-1)[2:5:-1]",
        // followed by " @4,1" if it lies in column 4, row 1.
        std::fprintf(output, "(%d:-1)[%d:%d:-1]", vertex, initial.get_VertexOccupancy(vertex),
                     goal.get_VertexOccupancy(vertex));
        if (cells != nullptr)
        {
            std::fprintf(output, " @%d,%d", (*cells)[vertex].m_column, (*cells)[vertex].m_row);
        }
        std::fprintf(output, "\n");
    }
}

// One edge line as the graph's writer puts it: second end first.
void write_Edge(FILE* output, sInt_32 first, sInt_32 second)
{
    // Ends 3 and 8 come out as "{8,3} (-1)".
    std::fprintf(output, "{%d,%d} (-1)\n", second, first);
}

} // namespace

sInt_32 sWrite_InstanceFile(const std::string& file_name, const sGridInstance& grid)
{
    const sMultirobotInstance& instance = grid.m_instance;
    return sWrite_ToFile(file_name, sINSTANCE_FILE_OPEN_ERROR,
                         [&](FILE* output)
                         {
                             // A width of 0 marks an instance without positions. The null pointer
                             // then drops the grid line and the cells together, as the reader
                             // wants a cell on each vertex line once it has seen a grid line.
                             write_Vertices(output, grid.m_width, grid.m_height,
                                            instance.m_initial_arrangement, instance.m_goal_arrangement,
                                            grid.m_width > 0 ? &grid.m_vertex_Cells : nullptr);
                             instance.m_environment.to_Stream_multirobot(output, "");
                         });
}

sInt_32 sWrite_InstanceFile(const std::string& file_name, const sGridInstanceDraw& draw)
{
    return sWrite_ToFile(file_name, sINSTANCE_FILE_OPEN_ERROR,
                         [&](FILE* output)
                         {
                             const std::vector<sGridCell> cells = draw.calc_VertexCells();
                             write_Vertices(output, draw.m_width, draw.m_height, draw.m_initial_arrangement,
                                            draw.m_goal_arrangement, &cells);
                             // Written here, as a draw has no graph to do it. It must follow the
                             // last vertex line directly, or the reader refuses the file.
                             std::fprintf(output, "E =\n");
                             // Each edge goes to the file as it is visited, so no list of edges is
                             // built here.
                             sGridGraph::visit_Edges(draw.m_width, draw.m_height, draw.m_cell_Vertices,
                                                     draw.m_vertex_Cells, [output](sInt_32 u, sInt_32 v)
                                                     { write_Edge(output, u, v); });
                         });
}

} // namespace sMovra
