// Reading instance files line by line, so that every fault names its line.
// What it accepts builds the same graph and arrangements as the ordinary
// readers do from the same text (edges added first number first, robots
// placed on the vertex their line names).

#include "multirobot/instance_file.h"

#include "multirobot/line_cursor.h"
#include "multirobot/line_reader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace sMovra
{

namespace
{

// Two sides of this length give cell indices up to 9999999999, beyond 32 bits, which is why
// check_Cells computes them in 64.
const sInt_32 MAX_GRID_SIDE = 100000;
// White space within a line, as isspace has it.
const char* const BLANKS = " \t\r\v\f";

std::string robots_Text(sInt_32 count)
{
    return std::to_string(count) + (count == 1 ? " robot" : " robots");
}

// Column first, as in the file, so that a message can be matched with the line it names.
std::string cell_Text(const sGridCell& cell)
{
    return std::to_string(cell.m_column) + "," + std::to_string(cell.m_row);
}

// One parsed vertex line. It keeps its line number because ids, robots and shared cells are
// checked only after the whole section is read, when the current line is already another one.
struct VertexLine
{
    sInt_32 m_vertex;
    sInt_32 m_robots[2]; // initial, goal; 0 or less: none
    // Stays (-1, -1) in a file without a grid line.
    sGridCell m_cell;
    sInt_32 m_line;
};

// Carries no line number, to keep long edge lists small: edge lines follow each other without
// gaps, so the line is m_first_EdgeLine plus the index in m_edges.
struct EdgeLine
{
    sInt_32 m_first;
    sInt_32 m_second;
};

// Collects the whole file in its own members and checks it there. The caller's grid is touched
// only by build, after read has returned 0, which is how a refused file leaves the grid as it was.
class InstanceReader : public sLineReader
{
public:
    using sLineReader::sLineReader;

    // Runs the stages in file order and stops at the first that fails. The order matters: the
    // vertex checks need the number of vertex lines, and the edge section looks up vertices and
    // cells that check_Vertices has put in place.
    sInt_32 read()
    {
        sInt_32 result = read_Preamble();
        if (result == 0)
        {
            result = read_VertexLines();
        }
        if (result == 0)
        {
            result = check_Vertices();
        }
        if (result == 0)
        {
            result = read_EdgeSection();
        }
        if (result == 0)
        {
            result = check_Edges();
        }
        return finish(result, sINSTANCE_FILE_OPEN_ERROR);
    }

    // Needs a read that returned 0. The ids are then 0 ... V - 1 and the robots 1 ... R, each once
    // per arrangement, so nothing is checked again here.
    void build(sGridInstance& grid) const
    {
        const sInt_32 vertex_count = static_cast<sInt_32>(m_vertices.size());
        sMultirobotInstance& instance = grid.m_instance;
        // Built in place: a copy of a large graph costs as much as the graph.
        instance.m_environment = sUndirectedGraph();
        instance.m_environment.add_Vertices(vertex_count);
        for (const EdgeLine& edge : m_edges)
        {
            instance.m_environment.add_Edge(edge.m_first, edge.m_second);
        }
        sRobotArrangement* arrangements[2] = {&instance.m_initial_arrangement, &instance.m_goal_arrangement};
        for (int field = 0; field < 2; ++field)
        {
            *arrangements[field] = sRobotArrangement(vertex_count, m_robot_Counts[field]);
        }
        for (const VertexLine& line : m_vertices)
        {
            for (int field = 0; field < 2; ++field)
            {
                // 0 or less stands for an empty vertex; such entries were not counted as robots
                // either.
                if (line.m_robots[field] > 0)
                {
                    arrangements[field]->place_Robot(line.m_robots[field], line.m_vertex);
                }
            }
        }
        // Without a grid line both sides are 0 and the cell list is empty, which also clears
        // positions left in grid from an earlier use.
        grid.m_width = m_width;
        grid.m_height = m_height;
        grid.m_vertex_Cells = m_vertex_Cells;
    }

private:
    // Title lines and the grid line up to the vertex section's header.
    sInt_32 read_Preamble()
    {
        // Line of the grid line, 0 while none has been seen.
        sInt_32 grid_line = 0;
        while (next_Line())
        {
            // Lines that start with neither "Grid:" nor "V" are passed over as title text. A line
            // shorter than five characters simply compares unequal.
            if (m_line.compare(0, 5, "Grid:") == 0)
            {
                if (grid_line > 0)
                {
                    return fail(sINSTANCE_FILE_POSITION_ERROR,
                                "a second grid line (the first is on line " + std::to_string(grid_line) + ")");
                }
                sLineCursor cursor(m_line, 5);
                // In the bracketed pair the blanks are skipped first and only the test for "x"
                // counts. "Grid: 12 x 8" gives width 12 and height 8; any text after the height is
                // refused.
                if (!cursor.take_Integer(m_width) || (cursor.skip_Blanks(), !cursor.take('x')) ||
                    !cursor.take_Integer(m_height) || !cursor.at_End() || m_width < 1 || m_height < 1 ||
                    m_width > MAX_GRID_SIDE || m_height > MAX_GRID_SIDE)
                {
                    return fail(sINSTANCE_FILE_POSITION_ERROR, "expected \"Grid: WIDTH x HEIGHT\" with sides from 1 to " +
                                                                  std::to_string(MAX_GRID_SIDE));
                }
                grid_line = m_line_number;
            }
            else if (!m_line.empty() && m_line[0] == 'V')
            {
                // This also catches a title that happens to start with "V", such as "Variant 3".
                if (!is_Header(m_line))
                {
                    return fail(sINSTANCE_FILE_LAYOUT_ERROR,
                                "a line starting with \"V\" begins the vertex section: expected \"V =\"");
                }
                // The header stays the current line; read_VertexLines goes on behind its first
                // letter.
                return 0;
            }
        }
        return fail(sUndirectedGraph::GRAPH_SECTION_ERROR, 0, "no vertex section (a line \"V =\")");
    }

    // A section header: its key letter, blanks, an optional "=", blanks.
    static bool is_Header(const std::string& line)
    {
        sLineCursor cursor(line, 1);
        cursor.skip_Blanks();
        // The result is dropped on purpose: "V" and "V =" are both headers.
        cursor.take('=');
        return cursor.at_End();
    }

    // What the ordinary readers skip after a key letter, from m_offset on:
    // white space (line ends too), one optional "=", white space. Leaves
    // m_offset at the text that follows.
    void skip_Assignment()
    {
        skip_Space();
        if (!m_at_End && m_line[m_offset] == '=')
        {
            ++m_offset;
            skip_Space();
        }
    }
    void skip_Space()
    {
        // Searches the rest of the current line first, then each following line from its start. An
        // offset at the line's end finds nothing, as offset 1 does in a line that is just "V", and
        // so leads on to the next line.
        for (m_offset = m_line.find_first_not_of(BLANKS, m_offset); m_offset == std::string::npos;
             m_offset = m_line.find_first_not_of(BLANKS))
        {
            if (!next_Line())
            {
                // Puts a valid offset in place of npos when the file ends during the search.
                m_offset = 0;
                return;
            }
        }
    }
    // The first text of the current line is c.
    bool starts_With(char c) const
    {
        // Unlike at, this ignores m_offset and allows blanks in front. It does not look at
        // m_at_End, so callers must know that there is a current line.
        const size_t text = m_line.find_first_not_of(BLANKS);
        return text != std::string::npos && m_line[text] == c;
    }
    bool at(char c) const { return !m_at_End && m_offset < m_line.size() && m_line[m_offset] == c; }

    // The vertex lines run while lines start with "(".
    sInt_32 read_VertexLines()
    {
        // Starts behind the "V" of the header line.
        m_offset = 1;
        skip_Assignment();
        // Only the first vertex line may be indented, as skip_Assignment has set m_offset to its
        // text. From the second on the offset is 0, so "(" must be the first character, and a
        // blank or indented line ends the section.
        for (; at('('); m_offset = 0)
        {
            VertexLine vertex;
            sLineCursor cursor(m_line, m_offset + 1);
            sInt_32 ignored = 0;
            // "(3:-1)[2:5:-1]" gives vertex 3, initial robot 2 and goal robot 5. The number after
            // the vertex id must be there but is not used, and reading stops behind the goal
            // robot.
            if (!cursor.take_Integer(vertex.m_vertex) || !cursor.take(':') || !cursor.take_Integer(ignored) ||
                !cursor.take(')') || !cursor.take('[') || !cursor.take_Integer(vertex.m_robots[0]) ||
                !cursor.take(':') || !cursor.take_Integer(vertex.m_robots[1]))
            {
                return fail(sRobotArrangement::ARRANGEMENT_LINE_ERROR,
                            "expected a vertex line \"(VERTEX:-1)[INITIAL:GOAL:-1]\"");
            }
            vertex.m_cell = {-1, -1};
            vertex.m_line = m_line_number;
            if (m_width > 0)
            {
                // Skipping past "]" jumps over the last field of the bracket, whatever it holds.
                if (!cursor.skip_Past(']') || (cursor.skip_Blanks(), !cursor.take('@')) ||
                    !cursor.take_Integer(vertex.m_cell.m_column) || !cursor.take(',') ||
                    !cursor.take_Integer(vertex.m_cell.m_row))
                {
                    return fail(sINSTANCE_FILE_POSITION_ERROR,
                                "expected the vertex's cell \" @COLUMN,ROW\" after \"]\" (the file has a grid line)");
                }
                // The grid size is known by now, so this is checked at once, while ids have to
                // wait for the vertex count. Later code can rely on each cell being inside the
                // grid.
                if (vertex.m_cell.m_column < 0 || vertex.m_cell.m_row < 0 || vertex.m_cell.m_column >= m_width ||
                    vertex.m_cell.m_row >= m_height)
                {
                    return fail(sINSTANCE_FILE_POSITION_ERROR, "cell " + cell_Text(vertex.m_cell) +
                                                                  " lies outside the " + std::to_string(m_width) +
                                                                  " x " + std::to_string(m_height) + " grid");
                }
            }
            m_vertices.push_back(vertex);
            next_Line();
        }
        return 0;
    }

    // Ids, robots and cells, now that the number of vertices is known.
    sInt_32 check_Vertices()
    {
        const sInt_32 vertex_count = static_cast<sInt_32>(m_vertices.size());
        // 0 means not seen yet. V lines whose ids all lie in 0 ... V - 1 without a repeat must use
        // each id once, so no separate search for gaps is needed: ids 0, 1, 3 on three lines fail
        // because 3 is out of range.
        std::vector<sInt_32> line_of_Vertex(vertex_count, 0);
        for (const VertexLine& vertex : m_vertices)
        {
            // Must come before the id is used as an index below.
            if (vertex.m_vertex < 0 || vertex.m_vertex >= vertex_count)
            {
                return fail(sRobotArrangement::ARRANGEMENT_VERTEX_ERROR, vertex.m_line,
                            "vertex " + std::to_string(vertex.m_vertex) + " does not exist: " + vertex_Range());
            }
            if (line_of_Vertex[vertex.m_vertex] != 0)
            {
                return fail(sINSTANCE_FILE_VERTEX_ERROR, vertex.m_line,
                            "duplicate vertex " + std::to_string(vertex.m_vertex) + " (first on line " +
                                std::to_string(line_of_Vertex[vertex.m_vertex]) + ")");
            }
            line_of_Vertex[vertex.m_vertex] = vertex.m_line;
            for (int field = 0; field < 2; ++field)
            {
                // Adds 1 for each vertex that holds a robot. The sum is the robot count R against
                // which check_Robots then measures the numbers.
                m_robot_Counts[field] += vertex.m_robots[field] > 0;
            }
        }
        for (int field = 0; field < 2; ++field)
        {
            const sInt_32 result = check_Robots(field);
            if (result != 0)
            {
                return result;
            }
        }
        // Each arrangement has passed as exactly 1 ... R, so equal counts mean that both name the
        // same robots.
        if (m_robot_Counts[0] != m_robot_Counts[1])
        {
            return fail(sINSTANCE_FILE_ROBOTS_ERROR, 0,
                        "the initial arrangement places " + robots_Text(m_robot_Counts[0]) + ", the goal " +
                            std::to_string(m_robot_Counts[1]));
        }
        m_vertex_Cells.assign(m_width > 0 ? vertex_count : 0, sGridCell{-1, -1});
        for (const VertexLine& vertex : m_vertices)
        {
            if (m_width > 0)
            {
                // Stored by vertex id, not by line order, since edges refer to vertices by id.
                m_vertex_Cells[vertex.m_vertex] = vertex.m_cell;
            }
        }
        return m_width > 0 ? check_Cells() : 0;
    }

    std::string vertex_Range() const
    {
        // The empty case is split off because size() - 1 is unsigned and would wrap round to a
        // huge number.
        return m_vertices.empty() ? std::string("the file has no vertices")
                                  : "the vertices are 0 to " + std::to_string(m_vertices.size() - 1);
    }

    // Robots of one arrangement are numbered 1 ... R, each on one vertex.
    sInt_32 check_Robots(int field)
    {
        static const char* const NAMES[2] = {"initial", "goal"};
        const sInt_32 robot_count = m_robot_Counts[field];
        // One entry more than there are robots, so that robot numbers index it directly; entry 0
        // stays unused.
        std::vector<sInt_32> line_of_Robot(robot_count + 1, 0);
        for (const VertexLine& vertex : m_vertices)
        {
            const sInt_32 robot = vertex.m_robots[field];
            if (robot <= 0)
            {
                continue;
            }
            // Guards the index below and also finds gaps: robots 1, 2 and 4 make a count of 3, so
            // 4 is refused. With repeats ruled out as well, R robots must be exactly 1 ... R.
            if (robot > robot_count)
            {
                return fail(sRobotArrangement::ARRANGEMENT_ROBOT_ERROR, vertex.m_line,
                            "robot " + std::to_string(robot) + " in the " + NAMES[field] +
                                " arrangement, which places " + robots_Text(robot_count) + " (numbered from 1)");
            }
            if (line_of_Robot[robot] != 0)
            {
                return fail(sRobotArrangement::ARRANGEMENT_DUPLICATE_ROBOT_ERROR, vertex.m_line,
                            "robot " + std::to_string(robot) + " stands on two vertices in the " + NAMES[field] +
                                " arrangement (also on line " + std::to_string(line_of_Robot[robot]) + ")");
            }
            line_of_Robot[robot] = vertex.m_line;
        }
        return 0;
    }

    // No two vertices on one cell; sorting keeps the memory to the vertices'.
    sInt_32 check_Cells()
    {
        std::vector<std::pair<sInt_64, sInt_32>> cells; // cell index, position in m_vertices
        cells.reserve(m_vertices.size());
        for (size_t i = 0; i < m_vertices.size(); ++i)
        {
            const sGridCell& cell = m_vertices[i].m_cell;
            // The row is widened before multiplying, or the product could overflow 32 bits. In a
            // grid 12 wide, column 4 of row 1 has index 16.
            cells.emplace_back(static_cast<sInt_64>(cell.m_row) * m_width + cell.m_column, static_cast<sInt_32>(i));
        }
        // Brings equal cells side by side, and within one cell in line order, as the position in
        // m_vertices breaks ties.
        std::sort(cells.begin(), cells.end());
        const VertexLine* first_fault = nullptr;
        const VertexLine* other = nullptr;
        for (size_t i = 1; i < cells.size(); ++i)
        {
            if (cells[i].first == cells[i - 1].first &&
                (first_fault == nullptr || m_vertices[cells[i].second].m_line < first_fault->m_line))
            {
                first_fault = &m_vertices[cells[i].second];
                other = &m_vertices[cells[i - 1].second];
            }
        }
        if (first_fault == nullptr)
        {
            return 0;
        }
        return fail(sINSTANCE_FILE_POSITION_ERROR, first_fault->m_line,
                    "vertex " + std::to_string(first_fault->m_vertex) + " lies on cell " +
                        cell_Text(first_fault->m_cell) + ", as vertex " + std::to_string(other->m_vertex) +
                        " does (line " + std::to_string(other->m_line) + ")");
    }

    // The edge section follows the last vertex line directly, as the ordinary
    // graph reader wants it; edges the ordinary reader would not see are faults.
    sInt_32 read_EdgeSection()
    {
        // The ordinary reader takes whatever character follows the vertex
        // lines for the key letter, so after a blank line it may or may not
        // see edges further down; either way the file is not what it seems.
        while (!m_at_End && sLineCursor(m_line).at_End())
        {
            // Blank lines alone are no fault, so a file without edges may end in them. Only text
            // behind them that looks like part of an edge section is refused here.
            if (next_Line() && (starts_With('E') || starts_With('{') || starts_With('=')))
            {
                return fail(sINSTANCE_FILE_LAYOUT_ERROR,
                            "a blank line separates the edge section from the vertex lines");
            }
        }
        // The file ends after the vertices: an instance without edges is accepted.
        if (m_at_End)
        {
            return 0;
        }
        // The offset is 0 after a vertex line. In a file without vertices it is where
        // skip_Assignment stopped, which may be an indented "E", so the header test starts from
        // there.
        if (!at('E') || !is_Header(m_line.substr(m_offset)))
        {
            return fail(sINSTANCE_FILE_LAYOUT_ERROR,
                        "expected another vertex line or the edge section \"E =\"");
        }
        ++m_offset;
        skip_Assignment();
        // Taken only after skip_Assignment, which moves on to the line of the first edge past any
        // blank lines. Taken earlier, the line numbers in check_Edges would be too small.
        m_first_EdgeLine = m_line_number;
        const sInt_32 vertex_count = static_cast<sInt_32>(m_vertices.size());
        // As with the vertex lines, only the first edge line may be indented.
        for (; at('{'); m_offset = 0)
        {
            EdgeLine edge;
            sLineCursor cursor(m_line, m_offset + 1);
            // Reading stops behind the second number, so the weight that the writer adds is not
            // looked at.
            if (!cursor.take_Integer(edge.m_first) || !cursor.take(',') || !cursor.take_Integer(edge.m_second))
            {
                return fail(sUndirectedGraph::GRAPH_EDGE_LINE_ERROR, "expected an edge line \"{U,V}\"");
            }
            for (const sInt_32 end : {edge.m_first, edge.m_second})
            {
                // Both ends must be in range before they index m_vertex_Cells below.
                if (end < 0 || end >= vertex_count)
                {
                    return fail(sUndirectedGraph::GRAPH_EDGE_VERTEX_ERROR,
                                "edge " + edge_Text(edge) + " names vertex " + std::to_string(end) +
                                    ", which does not exist: " + vertex_Range());
                }
            }
            // Tested before the cells: in a grid file a loop has distance 0 and would otherwise be
            // reported as joining cells that are no neighbours.
            if (edge.m_first == edge.m_second)
            {
                return fail(sINSTANCE_FILE_EDGE_ERROR, "edge " + edge_Text(edge) + " is a loop");
            }
            if (m_width > 0)
            {
                const sGridCell& a = m_vertex_Cells[edge.m_first];
                const sGridCell& b = m_vertex_Cells[edge.m_second];
                // Columns and rows apart must add up to 1. Cells 4,1 and 4,2 give 1 and pass,
                // while the diagonal pair 4,1 and 5,2 gives 2.
                if (std::abs(a.m_column - b.m_column) + std::abs(a.m_row - b.m_row) != 1)
                {
                    return fail(sINSTANCE_FILE_POSITION_ERROR, "edge " + edge_Text(edge) + " joins cells " +
                                                                  cell_Text(a) + " and " + cell_Text(b) +
                                                                  ", which are no neighbours");
                }
            }
            m_edges.push_back(edge);
            next_Line();
        }
        // The line that stopped the loop above, or where reading stood at the end of the file.
        const sInt_32 section_end = m_line_number;
        while (!m_at_End)
        {
            // Other text may follow the edges, but no more edge lines. Blanks in front are allowed
            // for, so an indented edge line that stopped the loop above is caught here too.
            if (starts_With('{'))
            {
                return fail(sINSTANCE_FILE_LAYOUT_ERROR, "an edge line after the edge section, which line " +
                                                             std::to_string(section_end) + " ends");
            }
            next_Line();
        }
        return 0;
    }

    static std::string edge_Text(const EdgeLine& edge)
    {
        return "{" + std::to_string(edge.m_first) + "," + std::to_string(edge.m_second) + "}";
    }

    // No edge twice, in either direction; sorting keeps the memory to the edges'.
    sInt_32 check_Edges()
    {
        std::vector<std::pair<sUInt_64, sInt_32>> keys; // both ends, smaller first; edge index
        keys.reserve(m_edges.size());
        for (size_t i = 0; i < m_edges.size(); ++i)
        {
            // Ordering the ends makes both directions one key: {8,3} and {3,8} both become 3 *
            // 2^32 + 8 = 12884901896. The ends were checked to be 0 or more, so the conversion to
            // unsigned keeps their values.
            const sUInt_64 low = static_cast<sUInt_64>(std::min(m_edges[i].m_first, m_edges[i].m_second));
            const sUInt_64 high = static_cast<sUInt_64>(std::max(m_edges[i].m_first, m_edges[i].m_second));
            keys.emplace_back(low << 32 | high, static_cast<sInt_32>(i));
        }
        // Equal edges end up side by side, the earlier line first, because the index breaks ties.
        std::sort(keys.begin(), keys.end());
        sInt_32 repeat = -1, original = -1;
        for (size_t i = 1; i < keys.size(); ++i)
        {
            // Picks the repeat with the smallest index, so the message names the first repeated
            // line in the file and not the one with the smallest key.
            if (keys[i].first == keys[i - 1].first && (repeat < 0 || keys[i].second < repeat))
            {
                repeat = keys[i].second;
                original = keys[i - 1].second;
            }
        }
        if (repeat < 0)
        {
            return 0;
        }
        return fail(sINSTANCE_FILE_EDGE_ERROR, m_first_EdgeLine + repeat,
                    "edge " + edge_Text(m_edges[repeat]) + " repeats the edge on line " +
                        std::to_string(m_first_EdgeLine + original));
    }

    size_t m_offset = 0; // where reading goes on in m_line, within sections
    // Above 0 only after a valid grid line; the later stages use this as the test for a file with
    // positions.
    sInt_32 m_width = 0;
    sInt_32 m_height = 0;
    std::vector<VertexLine> m_vertices; // in line order
    // Index 0 is the initial arrangement, 1 the goal; filled by check_Vertices.
    sInt_32 m_robot_Counts[2] = {0, 0};
    std::vector<sGridCell> m_vertex_Cells; // by vertex id, grid files only
    std::vector<EdgeLine> m_edges;         // in line order, from m_first_EdgeLine on
    // Of use only when m_edges is not empty.
    sInt_32 m_first_EdgeLine = 0;
};

} // namespace

sInt_32 sRead_InstanceStream(std::istream& input, sGridInstance& grid, sReadError& error)
{
    // Clears what an earlier read may have left, so that after a success error holds no old fault.
    error = sReadError();
    InstanceReader reader(input, error);
    const sInt_32 result = reader.read();
    // The only place where grid is written, and only for a file that passed every check.
    if (result == 0)
    {
        reader.build(grid);
    }
    return result;
}

sInt_32 sRead_InstanceFile(const std::string& file_name, sGridInstance& grid, sReadError& error)
{
    std::ifstream input;
    if (!sOpen_TextFile(file_name, "file", input, error))
    {
        return sINSTANCE_FILE_OPEN_ERROR;
    }
    return sRead_InstanceStream(input, grid, error);
}

// For callers that need the code alone; the line and the reason are dropped.
sInt_32 sRead_InstanceFile(const std::string& file_name, sGridInstance& grid)
{
    sReadError error;
    return sRead_InstanceFile(file_name, grid, error);
}

} // namespace sMovra
