/*
 * Writes a plan of timed configurations as text and reads such text back, turning the grid's
 * vertices into (column,row) cells and cells into vertices. Reading goes line by line: header
 * lines are passed over until "solution=", then the reader object turns one line per time into the
 * robots' vertices. The first fault ends the reading and is handed back as a line number and a
 * reason. Only the form, the count and the cells are checked here, not whether the robots' steps
 * are possible.
 */
#include "exchange/configuration_file.h"

#include <cctype>
#include <cstdio>
#include <fstream>

namespace sMovra
{

namespace
{

// The plan may hold 1048576 configurations, times 0 to 1048575, which keeps the time numbers well
// inside 32 bits.
const sInt_32 MAX_TIMES = 1 << 20;
// The key=value lines before the solution are few; a file of endless ones is no plan.
const int MAX_HEADER_LINES = 1000;

// The column comes first, so column 5 of row 2 gives "(5,2),". The comma also follows the last
// cell of a line, and parse accepts it there.
std::string cell_Text(const sGridInstance& grid, sInt_32 vertex)
{
    const sGridCell& cell = grid.m_vertex_Cells[vertex];
    return "(" + std::to_string(cell.m_column) + "," + std::to_string(cell.m_row) + "),";
}

std::string configuration_Text(const sGridInstance& grid, const std::vector<sInt_32>& vertices)
{
    std::string text;
    for (sInt_32 vertex : vertices)
    {
        text += cell_Text(grid, vertex);
    }
    return text;
}

// One line without its end, or false at the end of the file; too_long when
// it holds more than limit characters.
bool read_Line(std::istream& input, size_t limit, std::string& line, bool& too_long)
{
    line.clear();
    too_long = false;
    char c;
    bool any = false;
    while (input.get(c))
    {
        any = true;
        if (c == '\n')
        {
            break;
        }
        // Exactly limit characters still pass, a '\r' before the line end included. On the next
        // one the rest of the line stays unread, so the caller must stop instead of reading on.
        if (line.size() >= limit)
        {
            too_long = true;
            return true;
        }
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
    {
        line.pop_back();
    }
    // An empty line still counts as read because its '\n' set the flag, and so does a last line
    // without '\n'. Only when no character came at all is the result false.
    return any;
}

// Reads a whole number at position; false when there is none.
bool read_Number(const std::string& line, size_t& position, sInt_32& value)
{
    const size_t start = position;
    sInt_64 number = 0;
    // Nine digits at most keep the value within 999999999, which fits 32 bits. After "1234567890"
    // the loop stops before the 0, and the return below refuses the number because a digit still
    // follows. No sign is accepted, so values are never negative.
    while (position < line.size() && std::isdigit(static_cast<unsigned char>(line[position])) &&
           position - start < 9)
    {
        number = number * 10 + (line[position++] - '0');
    }
    value = static_cast<sInt_32>(number);
    return position > start && (position >= line.size() || !std::isdigit(static_cast<unsigned char>(line[position])));
}

bool expect(const std::string& line, size_t& position, char c)
{
    if (position < line.size() && line[position] == c)
    {
        ++position;
        return true;
    }
    return false;
}

class ConfigurationReader
{
public:
    explicit ConfigurationReader(const sGridInstance& grid) : m_grid(grid)
    {
        // A row-by-row table from cell to vertex, with -1 for cells that carry none. At width 10,
        // column 3 of row 2 is entry 23. The cast comes before the product so that it is computed
        // in size_t.
        m_cell_Vertices.assign(static_cast<size_t>(grid.m_width) * grid.m_height, -1);
        for (size_t vertex = 0; vertex < grid.m_vertex_Cells.size(); ++vertex)
        {
            const sGridCell& cell = grid.m_vertex_Cells[vertex];
            m_cell_Vertices[static_cast<size_t>(cell.m_row) * grid.m_width + cell.m_column] =
                static_cast<sInt_32>(vertex);
        }
    }

    // The robots' vertices of a "T:(x,y),..." line; "" or the fault.
    std::string parse(const std::string& line, sInt_32 time, std::vector<sInt_32>& vertices) const
    {
        size_t position = 0;
        sInt_32 stated = 0;
        if (!read_Number(line, position, stated) || !expect(line, position, ':'))
        {
            return "expected \"" + std::to_string(time) + ":(x,y),(x,y),...\"";
        }
        if (stated != time)
        {
            return "time " + std::to_string(stated) + " where time " + std::to_string(time) + " was due";
        }
        const size_t robots = static_cast<size_t>(m_grid.m_instance.m_initial_arrangement.get_RobotCount());
        vertices.clear();
        // A space or tab after the colon or after a comma ends the cells, and the rest of the line
        // is ignored. Right after a ')' it is a fault, because a comma is due there.
        while (position < line.size() && line[position] != ' ' && line[position] != '\t')
        {
            sInt_32 x = 0, y = 0;
            if (!expect(line, position, '(') || !read_Number(line, position, x) || !expect(line, position, ',') ||
                !read_Number(line, position, y) || !expect(line, position, ')'))
            {
                return "cell " + std::to_string(vertices.size() + 1) + " is not of the form (x,y)";
            }
            // Numbers carry no sign, so only the upper bounds need a test. They come before the
            // table lookup, which would otherwise read outside the row or the table.
            if (x >= m_grid.m_width || y >= m_grid.m_height ||
                m_cell_Vertices[static_cast<size_t>(y) * m_grid.m_width + x] < 0)
            {
                return "robot " + std::to_string(vertices.size() + 1) + " on (" + std::to_string(x) + "," +
                       std::to_string(y) + "), which is no free cell of the map";
            }
            // Tested before the push, so the list never outgrows the number of robots.
            if (vertices.size() == robots)
            {
                return "more cells than the instance's " + std::to_string(robots) + " robots";
            }
            vertices.push_back(m_cell_Vertices[static_cast<size_t>(y) * m_grid.m_width + x]);
            if (position < line.size() && !expect(line, position, ','))
            {
                return "expected ',' after cell " + std::to_string(vertices.size());
            }
        }
        if (vertices.size() != robots)
        {
            return std::to_string(vertices.size()) + " cells, the instance has " + std::to_string(robots) + " robots";
        }
        return "";
    }

private:
    const sGridInstance& m_grid;
    std::vector<sInt_32> m_cell_Vertices;
};

bool fail(sReadError& error, int line, const std::string& reason)
{
    error.m_line = line;
    error.m_reason = reason;
    return false;
}

} // namespace

bool sWrite_ConfigurationFile(const std::string& file_name, const sGridInstance& grid,
                              const sConfigurationPlan& plan)
{
    FILE* file = std::fopen(file_name.c_str(), "w");
    if (file == nullptr)
    {
        return false;
    }
    const sMultirobotInstance& instance = grid.m_instance;
    std::fprintf(file, "agents=%d\nsolver=moVRA\nsolved=1\nsoc=%lld\nmakespan=%d\nstarts=%s\ngoals=%s\nsolution=\n",
                 instance.m_initial_arrangement.get_RobotCount(), static_cast<long long>(plan.calc_SumOfCosts()),
                 plan.get_StepCount(),
                 configuration_Text(grid, sRobot_Locations(instance.m_initial_arrangement)).c_str(),
                 configuration_Text(grid, sRobot_Locations(instance.m_goal_arrangement)).c_str());
    for (size_t t = 0; t < plan.m_Times.size(); ++t)
    {
        std::fprintf(file, "%zu:%s\n", t, configuration_Text(grid, plan.m_Times[t]).c_str());
    }
    // The error flag has to be read before fclose, which ends the stream. In the return, fclose
    // stands first so that the file is closed even after a failed write, and its own result covers
    // data flushed only then.
    const bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

bool sRead_ConfigurationFile(const std::string& file_name, const sGridInstance& grid, sConfigurationPlan& plan,
                             sReadError& error)
{
    std::ifstream input(file_name);
    if (!input)
    {
        return fail(error, 0, "cannot open the plan file");
    }
    if (grid.m_vertex_Cells.empty() || grid.m_width <= 0)
    {
        return fail(error, 0, "the instance has no cells (no \"Grid:\" line): plans of cells need a grid instance");
    }
    const size_t robots = static_cast<size_t>(grid.m_instance.m_initial_arrangement.get_RobotCount());
    // A cell with two nine-digit numbers and its comma takes 22 characters, so 32 per robot leaves
    // room, and 64 covers the time or the key. For 10 robots the limit is 384.
    const size_t limit = 64 + robots * 32;
    const ConfigurationReader reader(grid);
    // From here on a failure leaves the times read so far in the plan, so its content counts only
    // when the result is true.
    plan.m_Times.clear();
    std::string line;
    bool too_long = false, in_solution = false;
    for (int number = 1; read_Line(input, limit, line, too_long); ++number)
    {
        if (too_long)
        {
            return fail(error, number, "line longer than " + std::to_string(limit) + " characters");
        }
        if (!in_solution)
        {
            if (number > MAX_HEADER_LINES)
            {
                return fail(error, number, "no line \"solution=\" among the first " +
                                               std::to_string(MAX_HEADER_LINES) + " lines");
            }
            // Only the exact text opens the solution; "solution=x" passes as one more header line.
            // The continue below keeps the opening line itself from being parsed as a time.
            in_solution = line == "solution=";
            if (!in_solution && !line.empty() && line.find('=') == std::string::npos)
            {
                return fail(error, number, "expected \"key=value\" lines before \"solution=\"");
            }
            continue;
        }
        if (line.empty())
        {
            continue;
        }
        if (plan.m_Times.size() >= static_cast<size_t>(MAX_TIMES))
        {
            return fail(error, number, "more than " + std::to_string(MAX_TIMES) + " times");
        }
        std::vector<sInt_32> vertices;
        // The number of configurations already stored is the time due next, so a gap, a repeat or
        // a wrong start is caught by parse. Blank lines do not count.
        const std::string fault = reader.parse(line, static_cast<sInt_32>(plan.m_Times.size()), vertices);
        if (!fault.empty())
        {
            return fail(error, number, fault);
        }
        plan.m_Times.push_back(vertices);
    }
    // read_Line returns false both at the end and on a read error. This test comes first so that a
    // broken read is not reported as a missing "solution=" or an empty plan.
    if (input.bad())
    {
        return fail(error, 0, "cannot read the plan file");
    }
    if (!in_solution)
    {
        return fail(error, 0, "no line \"solution=\"");
    }
    if (plan.m_Times.empty())
    {
        return fail(error, 0, "the solution holds no time (not even 0:, the start)");
    }
    return true;
}

} // namespace sMovra
