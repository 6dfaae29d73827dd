/*
 * Reads grid maps and lists of agents from text and joins them into a multirobot instance on the
 * graph of the map's passable cells. Readers return 0 or an error code and put the line and the
 * reason into sGridReadError; the stream readers wrap a parser and let a failed input override its
 * verdict. Map and agents are read independently, so an agent's cells are first checked against
 * the map in sImport_GridBenchmark, which needs both. sFind_ScenarioMapMismatch stands apart and
 * only fills in a warning.
 */
#include "multirobot/grid_benchmark.h"

#include "foundation/file_access.h"
#include "graph/grid_graph.h"

#include <fstream>
#include <sstream>

namespace sMovra
{

namespace
{

// Hands the code back so that a caller can record the error and return in one statement.
int fail(sGridReadError& error, int code, int line, const std::string& reason)
{
    error.m_line = line;
    error.m_reason = reason;
    return code;
}

// A character that neither this nor is_BlockedCell knows makes read_Map fail instead of counting
// as blocked.
bool is_PassableCell(char cell)
{
    return cell == '.' || cell == 'G' || cell == 'S';
}
bool is_BlockedCell(char cell)
{
    return cell == '@' || cell == 'O' || cell == 'T' || cell == 'W';
}

// Reads "KEY VALUE" where VALUE is a positive integer of at most a few digits,
// so that a corrupt header cannot ask for an absurd amount of memory.
bool read_Dimension(const std::string& text, const std::string& key, int& value)
{
    std::istringstream words(text);
    std::string found_key;
    long long number = 0;
    std::string rest;
    // The last extraction has to fail: "height 32" passes, "height 32 x" does not. A number too
    // large for long long fails in the stream, and value stays untouched on every failure.
    if (!(words >> found_key >> number) || found_key != key || (words >> rest))
    {
        return false;
    }
    if (number < 1 || number > 100000)
    {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

void strip_CarriageReturn(std::string& line)
{
    // In a file with "\r\n" line ends a row would otherwise be one cell too wide and "map" would
    // not match.
    if (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
}

} // namespace

bool sGridMap::is_Passable(int x, int y) const
{
    // The range tests come first because && stops there, before the index is used. Cells lie row
    // by row: in a map 10 wide, x = 3 and y = 2 give index 23.
    return x >= 0 && y >= 0 && x < m_width && y < m_height &&
           m_passable[static_cast<size_t>(y) * m_width + x];
}

int sGridMap::from_File(const std::string& path, sGridReadError& error)
{
    std::ifstream input;
    if (!sOpen_TextFile(path, "map file", input, error))
    {
        return GRID_BENCHMARK_OPEN_ERROR;
    }
    return from_Stream(input, error);
}

int sGridMap::from_Stream(std::istream& input, sGridReadError& error)
{
    const int result = read_Map(input, error);
    // To the parser a read that breaks off looks like the end of the text, for example a map with
    // too few rows. Asking the stream afterwards turns that misleading format error into a read
    // error.
    return sHas_ReadFailed(input, error) ? GRID_BENCHMARK_OPEN_ERROR : result;
}

// Fills the map as it reads, so after an error the size and cells may be set only in part; the map
// is usable only when 0 is returned.
int sGridMap::read_Map(std::istream& input, sGridReadError& error)
{
    std::string line;
    int line_number = 0;
    // Only lines actually read are counted, so an error at the end of the input names the last
    // line there was.
    auto next_line = [&]()
    {
        bool too_long = false;
        if (!sRead_BoundedLine(input, line, too_long))
        {
            return false;
        }
        ++line_number;
        strip_CarriageReturn(line);
        return true;
    };
    if (!next_line() || line.rfind("type ", 0) != 0)
    {
        return fail(error, GRID_MAP_FORMAT_ERROR, line_number, "expected the line \"type octile\"");
    }
    if (!next_line() || !read_Dimension(line, "height", m_height))
    {
        return fail(error, GRID_MAP_FORMAT_ERROR, line_number,
                    "expected \"height H\" with H from 1 to 100000");
    }
    if (!next_line() || !read_Dimension(line, "width", m_width))
    {
        return fail(error, GRID_MAP_FORMAT_ERROR, line_number,
                    "expected \"width W\" with W from 1 to 100000");
    }
    // Two sides of 100000 give 10^10 cells, more than an int of 32 bits holds, hence the wider
    // product. The test must precede the allocation below; 8192 x 8192 is just allowed.
    if (static_cast<long long>(m_width) * m_height > 64LL * 1024 * 1024)
    {
        return fail(error, GRID_MAP_FORMAT_ERROR, line_number, "the map has more than 67108864 cells");
    }
    if (!next_line() || line != "map")
    {
        return fail(error, GRID_MAP_FORMAT_ERROR, line_number, "expected the line \"map\"");
    }
    m_passable.assign(static_cast<size_t>(m_width) * m_height, 0);
    for (int y = 0; y < m_height; ++y)
    {
        if (!next_line())
        {
            return fail(error, GRID_MAP_FORMAT_ERROR, line_number,
                        "the map ends after " + std::to_string(y) + " of " + std::to_string(m_height) +
                            " rows");
        }
        // The exact width is what keeps line[x] below within the row.
        if (static_cast<int>(line.size()) != m_width)
        {
            return fail(error, GRID_MAP_FORMAT_ERROR, line_number,
                        "row of " + std::to_string(line.size()) + " cells, expected " +
                            std::to_string(m_width));
        }
        for (int x = 0; x < m_width; ++x)
        {
            char cell = line[x];
            if (!is_PassableCell(cell) && !is_BlockedCell(cell))
            {
                return fail(error, GRID_MAP_FORMAT_ERROR, line_number,
                            std::string("unknown cell '") + cell + "' in column " + std::to_string(x));
            }
            m_passable[static_cast<size_t>(y) * m_width + x] = is_PassableCell(cell);
        }
    }
    // Empty lines after the last row are accepted, other text is not.
    while (next_line())
    {
        if (!line.empty())
        {
            return fail(error, GRID_MAP_FORMAT_ERROR, line_number, "text after the last map row");
        }
    }
    return 0;
}

int sRead_Scenario(const std::string& path, std::vector<sScenarioAgent>& agents, sGridReadError& error)
{
    agents.clear();
    std::ifstream input;
    if (!sOpen_TextFile(path, "scenario file", input, error))
    {
        return GRID_BENCHMARK_OPEN_ERROR;
    }
    return sRead_ScenarioStream(input, agents, error);
}

namespace
{

int read_Agents(std::istream& input, std::vector<sScenarioAgent>& agents, sGridReadError& error)
{
    std::string line;
    int line_number = 0;
    bool too_long = false;
    while (sRead_BoundedLine(input, line, too_long))
    {
        ++line_number;
        strip_CarriageReturn(line);
        if (line_number == 1)
        {
            std::istringstream header(line);
            std::string word;
            double version = 0;
            std::string rest;
            // The number is read as a double, so "version 1.0" passes as "version 1" does.
            if (!(header >> word >> version) || word != "version" || (header >> rest))
            {
                return fail(error, GRID_SCENARIO_FORMAT_ERROR, 1, "expected the line \"version 1\"");
            }
            continue;
        }
        // Blank lines are skipped but were counted above, so m_line still gives the agent's true
        // line in the file.
        if (line.find_first_not_of(" \t") == std::string::npos)
        {
            continue;
        }
        std::istringstream fields(line);
        long long bucket, width, height, start_x, start_y, goal_x, goal_y;
        double optimal;
        std::string map_name;
        // The name is read up to the next blank, so a map name containing spaces would shift the
        // fields after it. Bucket and optimal length must be present but are not kept.
        if (!(fields >> bucket >> map_name >> width >> height >> start_x >> start_y >> goal_x >> goal_y >>
              optimal))
        {
            return fail(
                error, GRID_SCENARIO_FORMAT_ERROR, line_number,
                "expected bucket, map, width, height, start x, start y, goal x, goal y, optimal length");
        }
        const long long limit = 1000000;
        // The limit makes the casts to int below lossless. A coordinate such as -1 still passes
        // here and is refused by agent_Vertex, which knows the map.
        for (long long coordinate : {start_x, start_y, goal_x, goal_y})
        {
            if (coordinate < -limit || coordinate > limit)
            {
                return fail(error, GRID_SCENARIO_CELL_ERROR, line_number, "coordinate out of range");
            }
        }
        if (width < 1 || width > limit || height < 1 || height > limit)
        {
            return fail(error, GRID_SCENARIO_FORMAT_ERROR, line_number, "map width or height out of range");
        }
        agents.push_back({static_cast<int>(start_x), static_cast<int>(start_y), static_cast<int>(goal_x),
                          static_cast<int>(goal_y), line_number, map_name, static_cast<int>(width),
                          static_cast<int>(height)});
    }
    // The overlong line ended the loop before it was counted, hence line_number + 1. Testing this
    // before the empty case keeps an overlong first line from being reported as an empty file.
    if (too_long)
    {
        return fail(error, GRID_SCENARIO_FORMAT_ERROR, line_number + 1,
                    "line longer than " + std::to_string(sMAX_LINE_LENGTH) + " bytes");
    }
    if (line_number == 0)
    {
        return fail(error, GRID_SCENARIO_FORMAT_ERROR, 0, "the scenario file is empty");
    }
    return 0;
}

} // namespace

int sRead_ScenarioStream(std::istream& input, std::vector<sScenarioAgent>& agents, sGridReadError& error)
{
    agents.clear();
    int result = read_Agents(input, agents, error);
    if (sHas_ReadFailed(input, error))
    {
        result = GRID_BENCHMARK_OPEN_ERROR;
    }
    // A caller gets either the whole list or an empty one, not the agents before a bad line.
    if (result != 0)
    {
        agents.clear();
    }
    return result;
}

bool sFind_ScenarioMapMismatch(const std::string& map_path, const std::vector<sScenarioAgent>& agents,
                               int agent_count, sGridReadError& warning)
{
    const std::string map_name = sFile_Name(map_path);
    // Only the agents that will be used are looked at, and a count beyond the list is cut to its
    // size. The first mismatch is enough.
    for (int i = 0; i < agent_count && i < static_cast<int>(agents.size()); ++i)
    {
        if (sFile_Name(agents[i].m_map_name) != map_name)
        {
            // Used only to fill in the warning; the returned 0 is dropped.
            fail(warning, 0, agents[i].m_line,
                 "the scenario is meant for the map " + agents[i].m_map_name + ", not " + map_name);
            return true;
        }
    }
    return false;
}

namespace
{

// The vertex of an agent's cell, or a negative code with the reason filled in.
sInt_32 agent_Vertex(const sGridGraph& grid, int x, int y, int line, const char* which, sGridReadError& error)
{
    // The range is tested before the grid is asked for the cell.
    if (x < 0 || y < 0 || x >= grid.get_Width() || y >= grid.get_Height())
    {
        return fail(error, GRID_SCENARIO_CELL_ERROR, line,
                    std::string(which) + " (" + std::to_string(x) + "," + std::to_string(y) +
                        ") lies outside the map");
    }
    const sInt_32 vertex = grid.get_CellVertex(x, y);
    if (vertex == sGridGraph::BLOCKED_CELL)
    {
        return fail(error, GRID_SCENARIO_CELL_ERROR, line,
                    std::string(which) + " (" + std::to_string(x) + "," + std::to_string(y) +
                        ") is a blocked cell");
    }
    return vertex;
}

} // namespace

int sImport_GridBenchmark(const sGridMap& map, const std::vector<sScenarioAgent>& agents, int agent_count,
                          sGridInstance& result, sGridReadError& error)
{
    // This bound is what makes agents[robot - 1] valid in the loop below. A count of 0 is allowed
    // and gives an instance without robots.
    if (agent_count < 0 || agent_count > static_cast<int>(agents.size()))
    {
        return fail(error, GRID_SCENARIO_AGENT_COUNT_ERROR, 0,
                    "asked for " + std::to_string(agent_count) + " agents, the scenario has " +
                        std::to_string(agents.size()));
    }
    std::vector<bool> free_cells(map.m_passable.begin(), map.m_passable.end());
    sGridGraph grid(map.m_width, map.m_height, free_cells);
    const sInt_32 vertex_count = grid.get_Graph().get_VertexCount();
    sRobotArrangement initial(vertex_count, agent_count), goal(vertex_count, agent_count);
    for (int robot = 1; robot <= agent_count; ++robot)
    {
        const sScenarioAgent& agent = agents[robot - 1];
        // Coordinates meant for a map of another size could still fall on passable cells here, so
        // the size is compared before they are used.
        if (agent.m_map_width != map.m_width || agent.m_map_height != map.m_height)
        {
            return fail(error, GRID_SCENARIO_MAP_ERROR, agent.m_line,
                        "the line is meant for a map of " + std::to_string(agent.m_map_width) + " x " +
                            std::to_string(agent.m_map_height) + " cells, the map has " +
                            std::to_string(map.m_width) + " x " + std::to_string(map.m_height));
        }
        const sInt_32 start =
            agent_Vertex(grid, agent.m_start_x, agent.m_start_y, agent.m_line, "start", error);
        if (start < 0)
        {
            return start;
        }
        const sInt_32 finish =
            agent_Vertex(grid, agent.m_goal_x, agent.m_goal_y, agent.m_line, "goal", error);
        if (finish < 0)
        {
            return finish;
        }
        // Starts and goals are kept in separate arrangements, so one robot's start may be
        // another's goal and two robots may swap places. Only two equal starts or two equal goals
        // conflict, and the test must come before both are placed.
        if (initial.get_VertexOccupancy(start) != sRobotArrangement::VACANT_VERTEX ||
            goal.get_VertexOccupancy(finish) != sRobotArrangement::VACANT_VERTEX)
        {
            return fail(error, GRID_SCENARIO_CONFLICT_ERROR, agent.m_line,
                        "two agents share a start or a goal cell");
        }
        initial.place_Robot(robot, start);
        goal.place_Robot(robot, finish);
    }
    // The result is written only after every agent has passed, so on an error the caller's old
    // result stays as it was.
    result.m_width = map.m_width;
    result.m_height = map.m_height;
    result.m_instance = sMultirobotInstance(grid.get_Graph(), initial, goal);
    result.m_vertex_Cells.clear();
    // Going through the vertices in order makes the index in m_vertex_Cells the vertex itself,
    // which leads from a vertex back to its column and row.
    for (sInt_32 vertex = 0; vertex < vertex_count; ++vertex)
    {
        result.m_vertex_Cells.push_back({grid.get_VertexColumn(vertex), grid.get_VertexRow(vertex)});
    }
    return 0;
}

} // namespace sMovra
