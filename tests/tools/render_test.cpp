// mrp render, run as a user would: the SVG picture read back element by
// element, and the HTML page played in a real headless Chromium.

#include "multirobot/instance_file.h"
#include "multirobot/multirobot_solution.h"
#include "support/command_run.h"
#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace sMovra;

namespace sMovra
{

// Lives in the namespace of sGridCell so that argument-dependent lookup finds it when std::vector
// compares its elements inside EXPECT_EQ.
bool operator==(const sGridCell& a, const sGridCell& b)
{
    return a.m_column == b.m_column && a.m_row == b.m_row;
}

// GoogleTest finds this the same way and prints a cell as "3,1" in a failure message instead of as
// raw bytes.
std::ostream& operator<<(std::ostream& output, const sGridCell& cell)
{
    return output << cell.m_column << "," << cell.m_row;
}

} // namespace sMovra

namespace
{

// Counts occurrences that do not overlap, since the search goes on behind each match. The part
// must not be empty: an empty one matches without moving on, and the loop would not end.
int count_Of(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    {
        ++count;
    }
    return count;
}

// The value of an attribute of the element with the given id; "" if absent.
std::string get_Attribute(const std::string& document, const std::string& id, const std::string& name)
{
    // The closing quote belongs to the search text, so "start-1" does not match the element
    // "start-10".
    const size_t start = document.find("id=\"" + id + "\"");
    if (start == std::string::npos)
    {
        return "";
    }
    // The tag runs from the last '<' before the id to the first '>' after it, wherever the id
    // stands among the attributes. It would be cut short by a '>' inside an attribute value.
    const size_t element = document.rfind('<', start), end = document.find('>', start);
    const std::string tag = document.substr(element, end - element);
    // The space in front keeps a search for "x" from matching inside "cx".
    const size_t value = tag.find(" " + name + "=\"");
    if (value == std::string::npos)
    {
        return "";
    }
    // Three characters besides the name are skipped: the space, the equals sign and the opening
    // quote. For cx that is 2 + 3 = 5, the length of the text up to the value.
    const size_t first = value + name.size() + 3;
    return tag.substr(first, tag.find('"', first) - first);
}

// Where each occurrence of the marker in the text ends, for sscanf to read on.
std::vector<const char*> find_After(const std::string& text, const std::string& marker)
{
    // The pointers lead into the caller's string, so that string must stay alive and unchanged as
    // long as they are used.
    std::vector<const char*> places;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    {
        places.push_back(text.c_str() + at + marker.size());
    }
    return places;
}

std::string format_Centre(const sGridCell& cell)
{
    // Cell (2,3) becomes "2.5,3.5". Building it as text avoids the trailing zeros that
    // std::to_string gives a double.
    return std::to_string(cell.m_column) + ".5," + std::to_string(cell.m_row) + ".5";
}

// Has mrp generate and solve an instance, then loads both files through the library, so the
// pictures are checked against the data itself and not against a stored picture. make_Plan has to
// run before get_CellsAfter or the two members are used.
class RenderTest : public sMrpWorkspace
{
protected:
    // A generated instance with a WHCA* plan, both also read back here.
    void make_Plan(const std::string& generate_options)
    {
        sCommandRun generate = mrp("generate " + generate_options + " -o inst.txt");
        ASSERT_EQ(0, generate.m_exit_code) << generate.m_err;
        sCommandRun solve = mrp("solve inst.txt --algorithm whcastar -o sol.txt");
        ASSERT_EQ(0, solve.m_exit_code) << solve.m_err;
        // Both readers return 0 on success. From here on the members hold what the two files say.
        ASSERT_EQ(0, sRead_InstanceFile("inst.txt", m_grid));
        ASSERT_EQ(0, m_solution.from_File_multirobot("sol.txt"));
    }

    // Where each robot stands after `steps` steps of the plan.
    std::vector<sGridCell> get_CellsAfter(int steps) const
    {
        // Replays the first steps of the plan from the initial arrangement, so 0 gives the starts
        // and the full step count the final places.
        sRobotArrangement arrangement;
        m_solution.execute_Solution(m_grid.m_instance.m_initial_arrangement, arrangement, steps);
        std::vector<sGridCell> cells;
        // Robots are numbered from 1 and the list from 0: robot 1 is the first entry.
        for (int robot = 1; robot <= arrangement.get_RobotCount(); ++robot)
        {
            cells.push_back(m_grid.m_vertex_Cells[arrangement.get_RobotLocation(robot)]);
        }
        return cells;
    }

    sGridInstance m_grid;
    sMultirobotSolution m_solution;
};

TEST_F(RenderTest, SvgShowsBlockedCellsAndEveryRobotsStartGoalAndPath)
{
    make_Plan("--width 9 --height 7 --blocked 0.2 --robots 6 --seed 5");
    sCommandRun render = mrp("render inst.txt sol.txt -o plan.svg");
    ASSERT_EQ(0, render.m_exit_code) << render.m_err;
    const std::string svg = sRead_File("plan.svg");
    const int robot_count = m_grid.m_instance.m_initial_arrangement.get_RobotCount();

    // One disc per robot for the start and one square for the goal; the ids carry the robot's
    // number, by which the checks below find them.
    EXPECT_EQ(robot_count, count_Of(svg, "<circle id="));
    EXPECT_EQ(robot_count, count_Of(svg, "<rect id=\"goal-"));
    EXPECT_EQ(1, count_Of(svg, "class=\"blocked\""));
    EXPECT_EQ(2 * robot_count, count_Of(svg, "<text x=")) << "a number on every start and goal";
    // The plan ends with every robot on its goal, and the legend says what the marks mean.
    EXPECT_EQ(robot_count, count_Of(svg, "class=\"arrived\""));
    for (const char* key : {">start<", ">goal<", ">arrived<", ">direction of travel<"})
    {
        EXPECT_EQ(1, count_Of(svg, key)) << key;
    }

    // The blocked runs cover exactly the cells that are no vertex.
    std::vector<int> covered(m_grid.m_width * m_grid.m_height, 0);
    for (const sGridCell& cell : m_grid.m_vertex_Cells)
    {
        // Cells are indexed row by row: on this grid of width 9, column 2 in row 1 is 1 * 9 + 2 =
        // 11.
        covered[cell.m_row * m_grid.m_width + cell.m_column] = 1;
    }
    const size_t blocked_at = svg.find("class=\"blocked\" d=\"");
    ASSERT_NE(std::string::npos, blocked_at);
    // The 19 characters are the length of the text found above, up to and including the opening
    // quote, so the search stops at the closing quote of the path data.
    const std::string runs = svg.substr(blocked_at, svg.find('"', blocked_at + 19) - blocked_at);
    for (const char* run : find_After(runs, "M"))
    {
        int column = 0, row = 0, length = 0, back = 0;
        // A run is a rectangle one cell high. "M2 3h4v1h-4z" starts at column 2, row 3, goes 4
        // right, 1 down and 4 back; the two lengths have to agree, or the outline would not close
        // as a rectangle.
        ASSERT_EQ(4, std::sscanf(run, "%d %dh%dv1h-%dz", &column, &row, &length, &back)) << run;
        EXPECT_EQ(length, back);
        for (int c = column; c < column + length; ++c)
        {
            // Asserted before the cell is read, because a run outside the grid would index past
            // the vector.
            ASSERT_LT(row * m_grid.m_width + c, static_cast<int>(covered.size()));
            EXPECT_EQ(0, covered[row * m_grid.m_width + c]) << "column " << c << " row " << row;
            ++covered[row * m_grid.m_width + c];
        }
    }
    EXPECT_EQ(std::vector<int>(covered.size(), 1), covered);

    // One entry more than there are robots, so a robot's number is its index and entry 0 stays
    // unused.
    std::vector<int> moves(robot_count + 1, 0);
    for (const sMultirobotSolution::Step& step : m_solution.m_Steps)
    {
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            ++moves[move.m_robot_id];
        }
    }
    for (int robot = 1; robot <= robot_count; ++robot)
    {
        const std::string number = std::to_string(robot);
        const sGridCell start =
            m_grid.m_vertex_Cells[m_grid.m_instance.m_initial_arrangement.get_RobotLocation(robot)];
        const sGridCell goal =
            m_grid.m_vertex_Cells[m_grid.m_instance.m_goal_arrangement.get_RobotLocation(robot)];
        EXPECT_EQ(format_Centre(start), get_Attribute(svg, "start-" + number, "cx") + "," +
                                            get_Attribute(svg, "start-" + number, "cy"))
            << "robot " << robot;
        // The goal square is inset by 0.14 of a cell: a goal in column 2 has x = 2.14.
        EXPECT_EQ(std::to_string(goal.m_column) + ".14," + std::to_string(goal.m_row) + ".14",
                  get_Attribute(svg, "goal-" + number, "x") + "," + get_Attribute(svg, "goal-" + number, "y"))
            << "robot " << robot;
        const std::string points = get_Attribute(svg, "path-" + number, "points");
        // Without a move there is no line to draw, and the missing element reads as an empty
        // attribute. The checks below need at least two points, so the robot is done here.
        if (moves[robot] == 0)
        {
            EXPECT_EQ("", points) << "robot " << robot << " never moves";
            continue;
        }
        EXPECT_EQ(0u, points.find(format_Centre(start) + " ")) << "robot " << robot << ": " << points;
        // Checks that the goal's centre is the last point. In "0.5,0.5 1.5,0.5" the text is 15
        // long and the last point 7, so it must begin at 8, one behind the last space.
        EXPECT_EQ(points.size() - format_Centre(goal).size(), points.rfind(" " + format_Centre(goal)) + 1)
            << "robot " << robot << ": " << points;
        // Points are separated by single spaces, so n moves give n + 1 points and n spaces.
        EXPECT_EQ(moves[robot], count_Of(points, " ")) << "one point per move: " << points;
        // Every segment joins neighbouring cells.
        std::vector<std::pair<int, int>> cells;
        // The added space lets the first point be found like the rest. The string has a name
        // because the pointers from find_After lead into it.
        const std::string separated = " " + points;
        for (const char* point : find_After(separated, " "))
        {
            int column = 0, row = 0;
            ASSERT_EQ(2, std::sscanf(point, "%d.5,%d.5", &column, &row)) << points;
            if (!cells.empty())
            {
                // A step along one axis by one cell gives a distance of 1; a diagonal would give 2
                // and a repeated point 0.
                EXPECT_EQ(1, std::abs(column - cells.back().first) + std::abs(row - cells.back().second)) << points;
            }
            cells.emplace_back(column, row);
        }
        // One arrowhead per straight run; the first points along the first move.
        auto move_At = [&cells](size_t i)
        { return std::make_pair(cells[i].first - cells[i - 1].first, cells[i].second - cells[i - 1].second); };
        // Cells (0,0), (1,0), (2,0), (2,1) make two runs: the count goes to 1 at the first move,
        // stays there for the second, and becomes 2 when the direction turns. first_run_end then
        // stays at index 2, the corner.
        int runs = 0;
        size_t first_run_end = 0;
        for (size_t i = 1; i < cells.size(); ++i)
        {
            // The first move always opens a run. Testing i == 1 first also keeps move_At(0) from
            // being called, which would read before the start of the list.
            runs += i == 1 || move_At(i) != move_At(i - 1);
            first_run_end = runs == 1 ? i : first_run_end;
        }
        const std::string arrows = get_Attribute(svg, "arrows-" + number, "d");
        EXPECT_EQ(runs, count_Of(arrows, "M")) << arrows;
        double tip_x = 0, tip_y = 0;
        ASSERT_EQ(2, std::sscanf(arrows.c_str(), "M%lf %lf", &tip_x, &tip_y)) << arrows;
        // The tip lies 0.24 of a cell past the middle of the first run, in the direction of
        // travel, and 0.5 turns cell numbers into centres. For a run from column 0 to column 2
        // that is 1 + 0.5 + 0.24 = 1.74.
        EXPECT_NEAR((cells[0].first + cells[first_run_end].first) / 2.0 + 0.5 + 0.24 * move_At(1).first, tip_x, 1e-6)
            << arrows;
        EXPECT_NEAR((cells[0].second + cells[first_run_end].second) / 2.0 + 0.5 + 0.24 * move_At(1).second, tip_y,
                    1e-6)
            << arrows;
    }

    // The instance alone: the same markers, no paths.
    ASSERT_EQ(0, mrp("render inst.txt -o instance.svg").m_exit_code);
    const std::string instance_svg = sRead_File("instance.svg");
    EXPECT_EQ(0, count_Of(instance_svg, "<polyline"));
    EXPECT_EQ(0, count_Of(instance_svg, ">direction of travel<"));
    EXPECT_EQ(robot_count, count_Of(instance_svg, "<circle id="));
    // The same robot sits at the same place with and without a plan.
    EXPECT_EQ(get_Attribute(svg, "start-1", "cx"), get_Attribute(instance_svg, "start-1", "cx"));
}

TEST_F(RenderTest, LargeMapStaysCompact)
{
    ASSERT_EQ(
        0, mrp("generate --width 256 --height 256 --blocked 0.1 --robots 300 --seed 4 -o big.txt").m_exit_code);
    ASSERT_EQ(0, mrp("render big.txt -o big.svg").m_exit_code);
    ASSERT_EQ(0, mrp("render big.txt -o big.html").m_exit_code);
    const std::string svg = sRead_File("big.svg"), html = sRead_File("big.html");
    // One element per robot marker and a handful besides: the 6000-odd
    // blocked cells are one path, and labels and grid lines would be noise.
    EXPECT_EQ(300, count_Of(svg, "<circle id="));
    EXPECT_EQ(1, count_Of(svg, "class=\"blocked\""));
    EXPECT_EQ(0, count_Of(svg, "<text x="));
    EXPECT_EQ(0, count_Of(svg, "class=\"grid\""));
    // 300 starts and 300 goals take 600 of these, which leaves fewer than 100 for everything else,
    // closing tags included. One element per blocked cell would break the limit at once.
    EXPECT_GT(700, count_Of(svg, "<"));
    EXPECT_GT(1000000u, svg.size());
    EXPECT_GT(1000000u, html.size());
    // The grid is 960 pixels square; the legend adds a band of 28 pixels below.
    EXPECT_NE(std::string::npos, svg.find("width=\"960\" height=\"988\" viewBox=\"0 0 256 263.4667\""));
}

// CIE L*a*b* of an sRGB colour "#rrggbb", for colour distances as people see them.
std::array<double, 3> to_Lab(const std::string& colour)
{
    // Works in three steps: undo the sRGB curve, turn linear red, green and blue into XYZ relative
    // to the white point, and bend the result into L*, a* and b*. White ends near (100, 0, 0) and
    // black near (0, 0, 0).
    double linear[3];
    for (int k = 0; k < 3; ++k)
    {
        // Reads two hex digits per channel behind the '#': "#ff8000" gives 255, 128 and 0, scaled
        // to 1, 0.502 and 0.
        const double value = std::stoi(colour.substr(1 + 2 * k, 2), nullptr, 16) / 255.0;
        linear[k] = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }
    // The divisors are the XYZ of D65 white, so white comes out close to 1 in the three parts. Y
    // needs none because its factors already add up to 1.
    const double xyz[3] = {(0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047,
                           0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2],
                           (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883};
    double f[3];
    for (int k = 0; k < 3; ++k)
    {
        // The cube root is infinitely steep at zero, so very dark values take the straight line of
        // the standard's formula instead.
        f[k] = xyz[k] > 0.008856 ? std::cbrt(xyz[k]) : 7.787 * xyz[k] + 16.0 / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// Robots whose numbers lie close, and those whose golden-angle hues come
// close (8 and 13 apart: the issue's 1 and 9, 2 and 10), stay told apart.
TEST_F(RenderTest, PaletteTellsNearbyNumbersApart)
{
    // Fifty robots on 64 free cells, enough for the window of 13 numbers to slide along the
    // palette.
    ASSERT_EQ(0, mrp("generate --width 8 --height 8 --blocked 0 --robots 50 -o fifty.txt").m_exit_code);
    ASSERT_EQ(0, mrp("render fifty.txt -o fifty.svg").m_exit_code);
    const std::string svg = sRead_File("fifty.svg");
    std::vector<std::array<double, 3>> colours;
    for (int robot = 1; robot <= 50; ++robot)
    {
        const std::string fill = get_Attribute(svg, "start-" + std::to_string(robot), "fill");
        // A '#' and six digits. An absent attribute is empty and stops the test here, before
        // to_Lab would try to read digits from it.
        ASSERT_EQ(7u, fill.size()) << robot;
        colours.push_back(to_Lab(fill));
    }
    double closest = 1e9;
    for (int i = 0; i < 50; ++i)
    {
        // Compares a robot with the next 13 only, so robot 1 is held against 2 to 14. Numbers
        // further apart may share similar colours.
        for (int j = i + 1; j < 50 && j <= i + 13; ++j)
        {
            // The straight distance in L*a*b* is the classic delta E; the test asks for more than
            // 15 between any two robots of the window.
            const double distance = std::hypot(colours[i][0] - colours[j][0], colours[i][1] - colours[j][1],
                                               colours[i][2] - colours[j][2]);
            EXPECT_LT(15, distance) << "robots " << i + 1 << " and " << j + 1;
            closest = std::min(closest, distance);
        }
    }
    std::printf("closest colours of robots at most 13 apart: delta E %.1f\n", closest);
}

TEST_F(RenderTest, PageNeedsNoNetworkAndFileNamesAreEscaped)
{
    make_Plan("--width 6 --height 6 --blocked 0.1 --robots 5 --seed 3");
    // The name holds the characters that HTML must escape, and the single quotes keep the shell
    // from reading &, < and > as its own.
    ASSERT_EQ(0, std::system("cp inst.txt 'R&D <1>.txt'"));
    ASSERT_EQ(0, mrp("render 'R&D <1>.txt' sol.txt -o plan.html").m_exit_code);
    ASSERT_EQ(0, mrp("render 'R&D <1>.txt' sol.txt -o plan.svg").m_exit_code);
    const std::string html = sRead_File("plan.html");
    EXPECT_EQ(1, count_Of(html, "<script>"));
    // Any of these would let the page fetch something from elsewhere, so none may occur even once
    // in the text.
    for (const char* outside : {"src=", "href=", "http:", "https:", "url(", "@import", "<link"})
    {
        EXPECT_EQ(0, count_Of(html, outside)) << outside;
    }
    // The page carries the plan's step count in its own data, which is what lets it work without a
    // second file.
    EXPECT_NE(std::string::npos, html.find("\"steps\":" + std::to_string(m_solution.get_StepCount()) + ","));
    // The file name must appear escaped in the title, and the HTML page and the SVG picture share
    // the same title.
    const std::string title = "<title>R&amp;D &lt;1&gt;.txt: 5 robots on a 6 x 6 grid, sol.txt: makespan " +
                              std::to_string(m_solution.get_StepCount()) + "</title>";
    EXPECT_NE(std::string::npos, html.find(title)) << html.substr(0, 400);
    EXPECT_NE(std::string::npos, sRead_File("plan.svg").find(title));
}

TEST_F(RenderTest, FaultsGiveOneLineAndNoPicture)
{
    make_Plan("--width 5 --height 4 --blocked 0 --robots 2 --seed 1");
    // The same instance without positions, and one claiming a grid too wide to draw.
    sGridInstance plain = m_grid;
    // With a width and height of 0 the written file has no cell positions, which render cannot do
    // without.
    plain.m_width = plain.m_height = 0;
    ASSERT_EQ(0, sWrite_InstanceFile("plain.txt", plain));
    sGridInstance wide = m_grid;
    // Only the claimed width changes; the cells stay where they were, so it is the size of the
    // grid that must be refused.
    wide.m_width = 5000;
    ASSERT_EQ(0, sWrite_InstanceFile("wide.txt", wide));
    // Two rows down on the 5-column grid: no single move gets there.
    const int start = m_grid.m_instance.m_initial_arrangement.get_RobotLocation(1);
    // The grid has 5 x 4 = 20 free cells, so adding 10 moves two rows. The remainder wraps round
    // inside the grid: vertex 13 in row 2 goes to 3 in row 0, still two rows away.
    std::ofstream("jump.txt") << "Fine solution\nLength:1\n1 # " << start << " ---> " << (start + 10) % 20
                              << " (0)\n";

    struct Case
    {
        const char* arguments;
        int exit_code;
        const char* error;
    };
    // The texts are compared as beginnings, so "mrp: jump.txt: " leaves the wording of the fault
    // open while the file must be named. As above, 2 is for a wrong command line and 1 for files.
    const Case cases[] = {
        {"render inst.txt", 2, "mrp render: option --output is required"},
        {"render inst.txt -o out.png", 2, "mrp render: --output must end in .svg or .html, got 'out.png'"},
        {"render inst.txt sol.txt extra.txt -o out.svg", 2,
         "mrp render: expected INSTANCE [SOLUTION], got 3"},
        {"render missing.txt -o out.svg", 1, "mrp: missing.txt: cannot open the file"},
        {"render plain.txt -o out.svg", 1, "mrp: plain.txt: the instance has no cell positions"},
        {"render wide.txt -o out.html", 1, "mrp: wide.txt: the grid is too large to draw"},
        {"render inst.txt jump.txt -o out.svg", 1, "mrp: jump.txt: "},
        {"render inst.txt missing.txt -o out.svg", 1, "mrp: missing.txt: cannot open the file"},
        {"render inst.txt sol.txt -o no/such/dir/out.svg", 1,
         "mrp: no/such/dir/out.svg: cannot write into the folder no/such/dir (No such file or directory)"},
    };
    for (const Case& test : cases)
    {
        sCommandRun run = mrp(test.arguments);
        EXPECT_EQ(test.exit_code, run.m_exit_code) << test.arguments;
        EXPECT_EQ(0u, run.m_err.find(test.error)) << test.arguments << ": " << run.m_err;
        EXPECT_EQ(1, count_Of(run.m_err, "\n")) << test.arguments << ": " << run.m_err;
        // Looked at after every case, so a case that leaves a picture behind is named. No case in
        // the table may succeed, or the ones after it would fail here as well.
        EXPECT_EQ(-1, access("out.svg", F_OK)) << test.arguments;
        EXPECT_EQ(-1, access("out.html", F_OK)) << test.arguments;
    }
}

// The page in a real browser: headless Chromium from the distribution.
class RenderBrowserTest : public RenderTest
{
protected:
    void SetUp() override
    {
        // The workspace must exist before anything is generated in it.
        RenderTest::SetUp();
        m_chromium = find_OnPath("chromium");
        // Leaving SetUp by a failure or a skip keeps the test body from running without a browser
        // and a page.
        if (m_chromium.empty())
        {
            // CI installs it (scripts/install-deps.sh); elsewhere say what is missing.
            if (std::getenv("CI") != nullptr)
            {
                FAIL() << "chromium is not on PATH";
            }
            GTEST_SKIP() << "chromium is not on PATH (scripts/install-deps.sh installs it)";
        }
        // One plan for all the browser tests. Its seed has to give at least four steps, which the
        // step tests rely on.
        make_Plan("--width 6 --height 6 --blocked 0.1 --robots 6 --seed 3");
        ASSERT_EQ(0, mrp("render inst.txt sol.txt -o plan.html").m_exit_code);
        // The SVG picture has the page's colours, one per start disc.
        ASSERT_EQ(0, mrp("render inst.txt -o colours.svg").m_exit_code);
        const std::string svg = sRead_File("colours.svg");
        for (int robot = 1; robot <= m_grid.m_instance.m_initial_arrangement.get_RobotCount(); ++robot)
        {
            // The first entry belongs to robot 1. The count comes from m_grid, so make_Plan must
            // have run.
            m_colours.push_back(get_Attribute(svg, "start-" + std::to_string(robot), "fill"));
        }
    }

    static std::string find_OnPath(const std::string& program)
    {
        // An unset PATH is treated as an empty one, since building the stream from a null pointer
        // is not allowed.
        std::stringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
        for (std::string directory; std::getline(path, directory, ':');)
        {
            const std::string candidate = directory + "/" + program;
            // Empty entries are passed over, and a file counts only if it may be executed. The
            // first match wins, as in a shell.
            if (!directory.empty() && access(candidate.c_str(), X_OK) == 0)
            {
                return candidate;
            }
        }
        return "";
    }

    // The DOM of the page once its scripts have run, from a fresh profile.
    std::string dump_Dom(const std::string& page, const std::string& extra_flags = "")
    {
        // The counter gives each run in a test its own profile, so nothing stored by one page load
        // can affect the next.
        const std::string profile = m_directory + "/profile-" + std::to_string(++m_runs);
        // timeout ends a browser that hangs and returns a code other than 0, which the check below
        // reports. Chromium does not start as root with its sandbox on, hence the extra flag
        // there. The address is quoted because the page name may carry a fragment such as #step=3.
        sCommandRun run =
            sRun_Command("timeout 60 " + m_chromium +
                      " --headless --disable-gpu --no-first-run --disable-background-networking"
                      " --disable-component-update --disable-sync --window-size=800,800" +
                      (geteuid() == 0 ? " --no-sandbox" : "") + " --user-data-dir=" + profile + " " +
                      extra_flags + " --dump-dom 'file://" + m_directory + "/" + page + "'");
        EXPECT_EQ(0, run.m_exit_code) << run.m_err;
        std::system(("rm -rf '" + profile + "'").c_str());
        return run.m_out;
    }

    std::vector<std::string> probe_Canvas(int step, const std::vector<std::array<double, 2>>& points);

    std::string m_chromium;
    // Numbers the profiles of dump_Dom.
    int m_runs = 0;
    std::vector<std::string> m_colours; // per robot, as the page has them
};

// "robot R: COLUMN,ROW" lines, one per robot, as a list of cells.
std::vector<sGridCell> parse_CellLines(const std::string& text)
{
    std::vector<sGridCell> cells;
    for (const char* line : find_After(text, "robot "))
    {
        int robot = 0;
        // Starts outside the grid, so a line that cannot be read does not pass for cell (0,0).
        sGridCell cell = {-1, -1};
        EXPECT_EQ(3, std::sscanf(line, "%d: %d,%d", &robot, &cell.m_column, &cell.m_row)) << line;
        // Lines must come in the order of the robots, without gaps: the list holds one cell fewer
        // than the number now read. Only then can it be compared with get_CellsAfter entry by
        // entry.
        EXPECT_EQ(static_cast<int>(cells.size()) + 1, robot);
        cells.push_back(cell);
    }
    return cells;
}

TEST_F(RenderBrowserTest, PageOpensAtTheStepItsAddressNames)
{
    const int makespan = m_solution.get_StepCount();
    // Keeps step 3 apart from the last step, so the second case below cannot pass by being cut
    // down to the end of the plan.
    ASSERT_GE(makespan, 4);
    struct Case
    {
        std::string fragment;
        int step;
    };
    // No fragment means step 0, and a step past the end is brought back to the last one.
    const Case cases[] = {{"", 0}, {"#step=3", 3}, {"#step=999", makespan}};
    for (const Case& test : cases)
    {
        const std::string dom = dump_Dom("plan.html" + test.fragment);
        EXPECT_NE(std::string::npos,
                  dom.find("<output id=\"step\">" + std::to_string(test.step) + "</output>"))
            << test.fragment;
        EXPECT_NE(std::string::npos, dom.find("<span id=\"steps\">" + std::to_string(makespan) + "</span>"));
        const size_t cells = dom.find("<pre id=\"cells\">");
        // Without the element the position would be no valid start for the substr below.
        ASSERT_NE(std::string::npos, cells) << dom;
        // The cells listed by the page are compared with a replay of the same plan by the library.
        EXPECT_EQ(get_CellsAfter(test.step),
                  parse_CellLines(dom.substr(cells, dom.find("</pre>", cells) - cells)))
            << test.fragment;
    }
}

// The colours the page paints at the given points (in cells: column 2.5 is
// the middle of column 2) at a step, read back by a probe page that holds
// the plan's page in a frame.
std::vector<std::string> RenderBrowserTest::probe_Canvas(int step, const std::vector<std::array<double, 2>>& points)
{
    // Becomes the inside of a JavaScript array, such as "[2.500000,1.800000],"; the comma after
    // the last entry is allowed there.
    std::string list;
    for (const std::array<double, 2>& point : points)
    {
        list += "[" + std::to_string(point[0]) + "," + std::to_string(point[1]) + "],";
    }
    // The raw string is interrupted where the points and the step go in. The script waits for the
    // frame to load, scales cells to canvas pixels by canvas.width / scene.width, and writes one
    // line per point into its own text, where the dump can be read. scene is fetched with eval
    // because it need not be a property of the window. If loading fails, "not loaded" stays and no
    // colour is found.
    std::ofstream("probe.html") << R"(<!DOCTYPE html><html><body><pre id="probe">not loaded</pre><script>
const points = [)" << list << R"(];
const frame = document.createElement("iframe");
frame.width = 800; frame.height = 800;
frame.onload = () => {
  const page = frame.contentWindow, canvas = page.document.getElementById("view");
  const scene = page.eval("scene"), cell = canvas.width / scene.width, context = canvas.getContext("2d");
  const hex = (v) => v.toString(16).padStart(2, "0");
  document.getElementById("probe").textContent = points.map(([x, y], i) => {
    const pixel = context.getImageData(Math.floor(x * cell), Math.floor(y * cell), 1, 1).data;
    return "point " + i + " shows #" + hex(pixel[0]) + hex(pixel[1]) + hex(pixel[2]);
  }).join("\n");
};
frame.src = "plan.html#step=)" << step << R"(";
document.body.appendChild(frame);
</script></body></html>)";
    // The browser treats two file: pages as strangers to each other; without this flag the probe
    // could not reach into the frame or read its canvas.
    const std::string dom = dump_Dom("probe.html", "--allow-file-access-from-files");
    std::vector<std::string> colours;
    for (const char* line : find_After(dom, "point "))
    {
        // The probe's own script holds the word too, but no number after it.
        int index = 0;
        // Room for six hex digits and the closing zero; the width in the format keeps sscanf
        // within it.
        char shown[8];
        if (std::sscanf(line, "%d shows #%6[0-9a-f]", &index, shown) == 2)
        {
            colours.push_back(std::string("#") + shown);
        }
    }
    // A point without a colour would shift the ones after it, so the counts are compared before
    // callers pair them with robots.
    EXPECT_EQ(points.size(), colours.size()) << dom;
    return colours;
}

TEST_F(RenderBrowserTest, CanvasPaintsEachRobotOnItsCell)
{
    // Below the centre, clear of the robot's number but inside its disc.
    const int step = 3;
    std::vector<std::array<double, 2>> points;
    for (const sGridCell& cell : get_CellsAfter(step))
    {
        // Cell (2,1) is probed at (2.5, 1.8): the middle of its width and 0.3 below its centre.
        points.push_back({cell.m_column + 0.5, cell.m_row + 0.8});
    }
    const std::vector<std::string> shown = probe_Canvas(step, points);
    for (size_t robot = 0; robot < shown.size(); ++robot)
    {
        // Both lists are in the order of the robots, so one index serves for the two.
        EXPECT_EQ(m_colours[robot], shown[robot]) << "robot " << robot + 1 << " at step " << step;
    }
}

// The step buttons move one step each way; a click on a robot follows it,
// a second click on it lets go.
TEST_F(RenderBrowserTest, StepButtonsAndAClickToFollowARobot)
{
    // The click comes when the page shows step 1, and entry 1 is robot 2. The page opens at step
    // 2, goes forward to 3 and back twice to 1, so another opening step would need another cell
    // here.
    const sGridCell robot_2 = get_CellsAfter(1)[1];
    // The click is aimed in window coordinates, so the cell size comes from the width the canvas
    // has on screen and not from its own pixel count. For column 2 the x is the left edge plus 2.5
    // cells.
    std::ofstream("probe.html") << R"(<!DOCTYPE html><html><body><pre id="probe">not loaded</pre><script>
const frame = document.createElement("iframe");
frame.width = 800; frame.height = 800;
frame.onload = () => {
  const page = frame.contentWindow.document, lines = [];
  const step = () => page.getElementById("step").textContent;
  page.getElementById("forward").click();
  lines.push("after forward " + step());
  page.getElementById("back").click();
  page.getElementById("back").click();
  lines.push("after back " + step());
  const view = page.getElementById("view"), box = view.getBoundingClientRect();
  const cell = box.width / frame.contentWindow.eval("scene").width;
  const click = () => view.dispatchEvent(new MouseEvent("click", {bubbles: true,
    clientX: box.left + ()" << robot_2.m_column << R"( + 0.5) * cell, clientY: box.top + ()" << robot_2.m_row
                                << R"( + 0.5) * cell}));
  click();
  lines.push("follow: " + page.getElementById("follow").textContent);
  click();
  lines.push("follow: " + page.getElementById("follow").textContent);
  document.getElementById("probe").textContent = "\n" + lines.join("\n");
};
frame.src = "plan.html#step=2";
document.body.appendChild(frame);
</script></body></html>)";
    const std::string dom = dump_Dom("probe.html", "--allow-file-access-from-files");
    // The newlines pin each text to the start of a line of the result, since the dump also holds
    // the script with the same words in quotes. The step numbers are closed by a newline too, so 1
    // does not match 10.
    for (const char* line : {"\nafter forward 3\n", "\nafter back 1\n", "\nfollow: following robot 2 to ",
                             "\nfollow: click a robot to follow it"})
    {
        EXPECT_NE(std::string::npos, dom.find(line)) << line << " in " << dom;
    }
}

// A robot on its goal is a filled square: the goal cell's corner, which a
// disc leaves white, takes the robot's colour once it has arrived.
TEST_F(RenderBrowserTest, ArrivedRobotsFillTheirGoalCell)
{
    std::vector<std::array<double, 2>> corners;
    for (int robot = 1; robot <= m_grid.m_instance.m_goal_arrangement.get_RobotCount(); ++robot)
    {
        const sGridCell& goal = m_grid.m_vertex_Cells[m_grid.m_instance.m_goal_arrangement.get_RobotLocation(robot)];
        // A point 0.05 of a cell in from the upper left corner, well outside a disc around the
        // centre.
        corners.push_back({goal.m_column + 0.05, goal.m_row + 0.05});
    }
    const std::vector<std::string> at_start = probe_Canvas(0, corners);
    const std::vector<std::string> at_end = probe_Canvas(m_solution.get_StepCount(), corners);
    const std::vector<sGridCell> starts = get_CellsAfter(0);
    for (size_t robot = 0; robot < at_end.size() && robot < at_start.size(); ++robot)
    {
        EXPECT_EQ(m_colours[robot], at_end[robot]) << "robot " << robot + 1;
        const sGridCell& goal =
            m_grid.m_vertex_Cells[m_grid.m_instance.m_goal_arrangement.get_RobotLocation(robot + 1)];
        // A robot whose start is its goal has arrived at step 0 already, so its corner is coloured
        // from the beginning and white may not be expected.
        if (starts[robot].m_column != goal.m_column || starts[robot].m_row != goal.m_row)
        {
            EXPECT_EQ("#ffffff", at_start[robot]) << "robot " << robot + 1 << " is not home at step 0";
        }
    }
}

// Paths and their arrowheads show from the start up to 50 robots; the
// legend is on every page.
TEST_F(RenderBrowserTest, PathsShowByDefaultUpToFiftyRobots)
{
    const std::string small = dump_Dom("plan.html");
    // The dump writes a set checkbox as checked="", so the whole tag is matched.
    EXPECT_NE(std::string::npos, small.find("<input id=\"paths\" type=\"checkbox\" checked=\"\">")) << small;
    for (const char* key : {">robot<", ">goal<", ">arrived<", ">direction (arrows, fading trail)<"})
    {
        EXPECT_NE(std::string::npos, small.find(key)) << key;
    }
    // 51 is the first count past the limit, which pins the change to its exact place. No plan is
    // needed, as the state of the box is there for an instance alone.
    ASSERT_EQ(0, mrp("generate --width 8 --height 8 --blocked 0 --robots 51 -o many.txt").m_exit_code);
    ASSERT_EQ(0, mrp("render many.txt -o many.html").m_exit_code);
    const std::string many = dump_Dom("many.html");
    // The tag must close right after its type, so a box that is checked does not match.
    EXPECT_NE(std::string::npos, many.find("<input id=\"paths\" type=\"checkbox\">")) << many;
}

} // namespace
