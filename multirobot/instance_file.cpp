#include "multirobot/instance_file.h"

#include "foundation/file_access.h"

#include <cstdio>
#include <cstring>

namespace sMovra
{

namespace
{

void write_VertexSection(FILE* output, const sGridInstance& grid)
{
    const sMultirobotInstance& instance = grid.m_instance;
    const bool positions = grid.m_width > 0;
    std::fprintf(output, "V =\n");
    for (sInt_32 vertex = 0; vertex < instance.m_environment.get_VertexCount(); ++vertex)
    {
        std::fprintf(output, "(%d:-1)[%d:%d:-1]", vertex,
                     instance.m_initial_arrangement.get_VertexOccupancy(vertex),
                     instance.m_goal_arrangement.get_VertexOccupancy(vertex));
        if (positions)
        {
            std::fprintf(output, " @%d,%d", grid.m_vertex_Cells[vertex].m_column,
                         grid.m_vertex_Cells[vertex].m_row);
        }
        std::fprintf(output, "\n");
    }
}

bool same_Robots(const sRobotArrangement& initial, const sRobotArrangement& goal)
{
    if (initial.get_RobotCount() != goal.get_RobotCount())
    {
        return false;
    }
    for (sInt_32 robot = 1; robot <= initial.get_RobotCount(); ++robot)
    {
        bool placed_initially = initial.get_RobotLocation(robot) != sRobotArrangement::UNDEFINED_LOCATION;
        bool placed_finally = goal.get_RobotLocation(robot) != sRobotArrangement::UNDEFINED_LOCATION;
        if (placed_initially != placed_finally)
        {
            return false;
        }
    }
    return true;
}

// Reads "Grid: W x H" before the vertex section and " @column,row" after the
// bracket of every vertex line. A file without a grid line has no positions.
sInt_32 read_Positions(FILE* input, sInt_32 vertex_count, sGridInstance& grid)
{
    char line[4096];
    bool in_vertices = false;
    sInt_32 vertex = 0;
    grid.m_width = grid.m_height = 0;
    grid.m_vertex_Cells.clear();
    while (std::fgets(line, sizeof(line), input) != nullptr)
    {
        if (!in_vertices)
        {
            int width = 0, height = 0;
            if (std::sscanf(line, "Grid: %d x %d", &width, &height) == 2)
            {
                if (width < 1 || height < 1 || width > 100000 || height > 100000)
                {
                    return sINSTANCE_FILE_POSITION_ERROR;
                }
                grid.m_width = width;
                grid.m_height = height;
            }
            in_vertices = line[0] == 'V';
            continue;
        }
        if (line[0] != '(' || grid.m_width == 0)
        {
            break;
        }
        const char* at = std::strchr(line, ']');
        int column = -1, row = -1;
        if (at == nullptr || std::sscanf(at + 1, " @%d,%d", &column, &row) != 2 || column < 0 || row < 0 ||
            column >= grid.m_width || row >= grid.m_height || vertex >= vertex_count)
        {
            return sINSTANCE_FILE_POSITION_ERROR;
        }
        grid.m_vertex_Cells.push_back({column, row});
        ++vertex;
    }
    if (grid.m_width > 0 && vertex != vertex_count)
    {
        return sINSTANCE_FILE_POSITION_ERROR;
    }
    return 0;
}

} // namespace

sInt_32 sWrite_InstanceFile(const std::string& file_name, const sGridInstance& grid)
{
    return sWrite_ToFile(file_name, sINSTANCE_FILE_OPEN_ERROR,
                         [&](FILE* output)
                         {
                             std::fprintf(output, "Multirobot instance\n");
                             if (grid.m_width > 0)
                             {
                                 std::fprintf(output, "Grid: %d x %d\n", grid.m_width, grid.m_height);
                             }
                             write_VertexSection(output, grid);
                             grid.m_instance.m_environment.to_Stream_multirobot(output, "");
                         });
}

sInt_32 sRead_InstanceFile(const std::string& file_name, sGridInstance& grid)
{
    sGridInstance read;
    sInt_32 result = read.m_instance.m_environment.from_File_multirobot(file_name);
    if (result == 0)
    {
        result = read.m_instance.m_initial_arrangement.from_File_multirobot(file_name, 0);
    }
    if (result == 0)
    {
        result = read.m_instance.m_goal_arrangement.from_File_multirobot(file_name, 1);
    }
    if (result != 0)
    {
        return result;
    }
    const sInt_32 vertex_count = read.m_instance.m_environment.get_VertexCount();
    if (read.m_instance.m_initial_arrangement.get_VertexCount() != vertex_count ||
        !same_Robots(read.m_instance.m_initial_arrangement, read.m_instance.m_goal_arrangement))
    {
        return sINSTANCE_FILE_ROBOTS_ERROR;
    }
    FILE* input = std::fopen(file_name.c_str(), "r");
    if (input == nullptr)
    {
        return sINSTANCE_FILE_OPEN_ERROR;
    }
    result = read_Positions(input, vertex_count, read);
    std::fclose(input);
    if (result != 0)
    {
        return result;
    }
    grid = read;
    return 0;
}

} // namespace sMovra
