// mrp render, run as a user would: the SVG picture read back element by
// element, and the HTML page played in a real headless Chromium.

#include "multirobot/instance_file.h"
#include "multirobot/multirobot_solution.h"
#include "support/command_run.h"
#include "support/mrp_workspace.h"
#include "support/stream_capture.h"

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

bool operator==(const sGridCell& a, const sGridCell& b)
{
    return a.m_column == b.m_column && a.m_row == b.m_row;
}

std::ostream& operator<<(std::ostream& output, const sGridCell& cell)
{
    return output << cell.m_column << "," << cell.m_row;
}

} // namespace sMovra

namespace
{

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
    const size_t start = document.find("id=\"" + id + "\"");
    if (start == std::string::npos)
    {
        return "";
    }
    const size_t element = document.rfind('<', start), end = document.find('>', start);
    const std::string tag = document.substr(element, end - element);
    const size_t value = tag.find(" " + name + "=\"");
    if (value == std::string::npos)
    {
        return "";
    }
    const size_t first = value + name.size() + 3;
    return tag.substr(first, tag.find('"', first) - first);
}

// Where each occurrence of the marker in the text ends, for sscanf to read on.
std::vector<const char*> find_After(const std::string& text, const std::string& marker)
{
    std::vector<const char*> places;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
    {
        places.push_back(text.c_str() + at + marker.size());
    }
    return places;
}

std::string format_Centre(const sGridCell& cell)
{
    return std::to_string(cell.m_column) + ".5," + std::to_string(cell.m_row) + ".5";
}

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
        ASSERT_EQ(0, sRead_InstanceFile("inst.txt", m_grid));
        ASSERT_EQ(0, m_solution.from_File_multirobot("sol.txt"));
    }

    // Where each robot stands after `steps` steps of the plan.
    std::vector<sGridCell> get_CellsAfter(int steps) const
    {
        sRobotArrangement arrangement;
        m_solution.execute_Solution(m_grid.m_instance.m_initial_arrangement, arrangement, steps);
        std::vector<sGridCell> cells;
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

    EXPECT_EQ(robot_count, count_Of(svg, "<circle "));
    EXPECT_EQ(robot_count, count_Of(svg, "<rect id=\"goal-"));
    EXPECT_EQ(1, count_Of(svg, "class=\"blocked\""));
    EXPECT_EQ(2 * robot_count, count_Of(svg, "<text ")) << "a number on every start and goal";

    // The blocked runs cover exactly the cells that are no vertex.
    std::vector<int> covered(m_grid.m_width * m_grid.m_height, 0);
    for (const sGridCell& cell : m_grid.m_vertex_Cells)
    {
        covered[cell.m_row * m_grid.m_width + cell.m_column] = 1;
    }
    const size_t blocked_at = svg.find("class=\"blocked\" d=\"");
    ASSERT_NE(std::string::npos, blocked_at);
    const std::string runs = svg.substr(blocked_at, svg.find('"', blocked_at + 19) - blocked_at);
    for (const char* run : find_After(runs, "M"))
    {
        int column = 0, row = 0, length = 0, back = 0;
        ASSERT_EQ(4, std::sscanf(run, "%d %dh%dv1h-%dz", &column, &row, &length, &back)) << run;
        EXPECT_EQ(length, back);
        for (int c = column; c < column + length; ++c)
        {
            ASSERT_LT(row * m_grid.m_width + c, static_cast<int>(covered.size()));
            EXPECT_EQ(0, covered[row * m_grid.m_width + c]) << "column " << c << " row " << row;
            ++covered[row * m_grid.m_width + c];
        }
    }
    EXPECT_EQ(std::vector<int>(covered.size(), 1), covered);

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
        EXPECT_EQ(std::to_string(goal.m_column) + ".14," + std::to_string(goal.m_row) + ".14",
                  get_Attribute(svg, "goal-" + number, "x") + "," + get_Attribute(svg, "goal-" + number, "y"))
            << "robot " << robot;
        const std::string points = get_Attribute(svg, "path-" + number, "points");
        if (moves[robot] == 0)
        {
            EXPECT_EQ("", points) << "robot " << robot << " never moves";
            continue;
        }
        EXPECT_EQ(0u, points.find(format_Centre(start) + " ")) << "robot " << robot << ": " << points;
        EXPECT_EQ(points.size() - format_Centre(goal).size(), points.rfind(" " + format_Centre(goal)) + 1)
            << "robot " << robot << ": " << points;
        EXPECT_EQ(moves[robot], count_Of(points, " ")) << "one point per move: " << points;
        // Every segment joins neighbouring cells.
        int last_column = -1, last_row = -1;
        const std::string separated = " " + points;
        for (const char* point : find_After(separated, " "))
        {
            int column = 0, row = 0;
            ASSERT_EQ(2, std::sscanf(point, "%d.5,%d.5", &column, &row)) << points;
            if (last_column >= 0)
            {
                EXPECT_EQ(1, std::abs(column - last_column) + std::abs(row - last_row)) << points;
            }
            last_column = column, last_row = row;
        }
    }

    // The instance alone: the same markers, no paths.
    ASSERT_EQ(0, mrp("render inst.txt -o instance.svg").m_exit_code);
    const std::string instance_svg = sRead_File("instance.svg");
    EXPECT_EQ(0, count_Of(instance_svg, "<polyline"));
    EXPECT_EQ(robot_count, count_Of(instance_svg, "<circle "));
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
    EXPECT_EQ(300, count_Of(svg, "<circle "));
    EXPECT_EQ(1, count_Of(svg, "class=\"blocked\""));
    EXPECT_EQ(0, count_Of(svg, "<text "));
    EXPECT_EQ(0, count_Of(svg, "class=\"grid\""));
    EXPECT_GT(700, count_Of(svg, "<"));
    EXPECT_GT(1000000u, svg.size());
    EXPECT_GT(1000000u, html.size());
    EXPECT_NE(std::string::npos, svg.find("width=\"960\" height=\"960\" viewBox=\"0 0 256 256\""));
}

TEST_F(RenderTest, PageNeedsNoNetworkAndFileNamesAreEscaped)
{
    make_Plan("--width 6 --height 6 --blocked 0.1 --robots 5 --seed 3");
    ASSERT_EQ(0, std::system("cp inst.txt 'R&D <1>.txt'"));
    ASSERT_EQ(0, mrp("render 'R&D <1>.txt' sol.txt -o plan.html").m_exit_code);
    ASSERT_EQ(0, mrp("render 'R&D <1>.txt' sol.txt -o plan.svg").m_exit_code);
    const std::string html = sRead_File("plan.html");
    EXPECT_EQ(1, count_Of(html, "<script>"));
    for (const char* outside : {"src=", "href=", "http:", "https:", "url(", "@import", "<link"})
    {
        EXPECT_EQ(0, count_Of(html, outside)) << outside;
    }
    EXPECT_NE(std::string::npos, html.find("\"steps\":" + std::to_string(m_solution.get_StepCount()) + ","));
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
    plain.m_width = plain.m_height = 0;
    ASSERT_EQ(0, sWrite_InstanceFile("plain.txt", plain));
    sGridInstance wide = m_grid;
    wide.m_width = 5000;
    ASSERT_EQ(0, sWrite_InstanceFile("wide.txt", wide));
    // Two rows down on the 5-column grid: no single move gets there.
    const int start = m_grid.m_instance.m_initial_arrangement.get_RobotLocation(1);
    std::ofstream("jump.txt") << "Fine solution\nLength:1\n1 # " << start << " ---> " << (start + 10) % 20
                              << " (0)\n";

    struct Case
    {
        const char* arguments;
        int exit_code;
        const char* error;
    };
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
        RenderTest::SetUp();
        m_chromium = find_OnPath("chromium");
        if (m_chromium.empty())
        {
            // CI installs it (scripts/install-deps.sh); elsewhere say what is missing.
            if (std::getenv("CI") != nullptr)
            {
                FAIL() << "chromium is not on PATH";
            }
            GTEST_SKIP() << "chromium is not on PATH (scripts/install-deps.sh installs it)";
        }
        make_Plan("--width 6 --height 6 --blocked 0.1 --robots 6 --seed 3");
        ASSERT_EQ(0, mrp("render inst.txt sol.txt -o plan.html").m_exit_code);
    }

    static std::string find_OnPath(const std::string& program)
    {
        std::stringstream path(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "");
        for (std::string directory; std::getline(path, directory, ':');)
        {
            const std::string candidate = directory + "/" + program;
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
        const std::string profile = m_directory + "/profile-" + std::to_string(++m_runs);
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

    std::string m_chromium;
    int m_runs = 0;
};

// "robot R: COLUMN,ROW" lines, one per robot, as a list of cells.
std::vector<sGridCell> parse_CellLines(const std::string& text)
{
    std::vector<sGridCell> cells;
    for (const char* line : find_After(text, "robot "))
    {
        int robot = 0;
        sGridCell cell = {-1, -1};
        EXPECT_EQ(3, std::sscanf(line, "%d: %d,%d", &robot, &cell.m_column, &cell.m_row)) << line;
        EXPECT_EQ(static_cast<int>(cells.size()) + 1, robot);
        cells.push_back(cell);
    }
    return cells;
}

TEST_F(RenderBrowserTest, PageOpensAtTheStepItsAddressNames)
{
    const int makespan = m_solution.get_StepCount();
    ASSERT_GE(makespan, 4);
    struct Case
    {
        std::string fragment;
        int step;
    };
    const Case cases[] = {{"", 0}, {"#step=3", 3}, {"#step=999", makespan}};
    for (const Case& test : cases)
    {
        const std::string dom = dump_Dom("plan.html" + test.fragment);
        EXPECT_NE(std::string::npos,
                  dom.find("<output id=\"step\">" + std::to_string(test.step) + "</output>"))
            << test.fragment;
        EXPECT_NE(std::string::npos, dom.find("<span id=\"steps\">" + std::to_string(makespan) + "</span>"));
        const size_t cells = dom.find("<pre id=\"cells\">");
        ASSERT_NE(std::string::npos, cells) << dom;
        EXPECT_EQ(get_CellsAfter(test.step),
                  parse_CellLines(dom.substr(cells, dom.find("</pre>", cells) - cells)))
            << test.fragment;
    }
}

// A probe page holds the plan's page in a frame and reads the canvas back at
// the cells where the plan puts each robot.
TEST_F(RenderBrowserTest, CanvasPaintsEachRobotOnItsCell)
{
    const int step = 3;
    std::string expected;
    for (const sGridCell& cell : get_CellsAfter(step))
    {
        expected += "[" + std::to_string(cell.m_column) + "," + std::to_string(cell.m_row) + "],";
    }
    std::ofstream("probe.html") << R"(<!DOCTYPE html><html><body><pre id="probe">not loaded</pre><script>
const expected = [)" << expected << R"(];
const frame = document.createElement("iframe");
frame.width = 800; frame.height = 800;
frame.onload = () => {
  const page = frame.contentWindow, canvas = page.document.getElementById("view");
  const scene = page.eval("scene"), cell = canvas.width / scene.width, context = canvas.getContext("2d");
  const hex = (v) => v.toString(16).padStart(2, "0");
  document.getElementById("probe").textContent = expected.map(([column, row], r) => {
    // Below the centre, clear of the robot's number but inside its disc.
    const pixel = context.getImageData(Math.floor((column + 0.5) * cell), Math.floor((row + 0.8) * cell), 1, 1).data;
    return "robot " + (r + 1) + " shows #" + hex(pixel[0]) + hex(pixel[1]) + hex(pixel[2]) + " wants " + scene.colours[r];
  }).join("\n");
};
frame.src = "plan.html#step=)" << step
                                << R"(";
document.body.appendChild(frame);
</script></body></html>)";

    const std::string dom = dump_Dom("probe.html", "--allow-file-access-from-files");
    int robots = 0;
    for (const char* line : find_After(dom, "robot "))
    {
        // The probe's own script holds the words too, but no numbers after them.
        int robot = 0;
        char shown[8], wanted[8];
        if (std::sscanf(line, "%d shows #%6[0-9a-f] wants #%6[0-9a-f]", &robot, shown, wanted) == 3)
        {
            ++robots;
            EXPECT_STREQ(wanted, shown) << "robot " << robot << " at step " << step;
        }
    }
    EXPECT_EQ(m_grid.m_instance.m_initial_arrangement.get_RobotCount(), robots) << dom;
}

} // namespace
