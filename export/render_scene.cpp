/*
 * Turns a grid instance and an optional solution into a RenderScene, the plain data that a page
 * writer such as write_Html draws from. Vertices are translated to cell numbers (row times width
 * plus column), blocked cells are gathered into runs, and the solution's moves become a short
 * track of changes for each robot. Robot colours come from a palette computed on first use, with a
 * formula for robots beyond it. Title, heading and markup escaping are small text helpers beside
 * this.
 */
#include "export/render_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sMovra
{

// Finds the first track entry later than the time and takes the one before it, so the track must
// be in rising order of time. With entries (1, 5) and (3, 6), time 2 gives cell 5 and time 0 the
// start cell.
int RenderScene::get_CellAt(int robot_index, int time) const
{
    const std::vector<std::pair<int, int>>& track = m_Tracks[robot_index];
    const auto after =
        std::upper_bound(track.begin(), track.end(), time,
                         [](int t, const std::pair<int, int>& entry) { return t < entry.first; });
    return after == track.begin() ? m_start_Cells[robot_index] : (after - 1)->second;
}

std::string calc_SceneTitle(const std::string& instance_name, const sGridInstance& grid,
                            const std::string& solution_name, const sMultirobotSolution* solution)
{
    std::string title = instance_name + ": " +
                        std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) +
                        " robots on a " + std::to_string(grid.m_width) + " x " +
                        std::to_string(grid.m_height) + " grid";
    if (solution != nullptr)
    {
        title += ", " + solution_name + ": makespan " + std::to_string(solution->get_StepCount());
    }
    return title;
}

// Returns an empty string on success and otherwise a message for the user. Both size checks come
// before the scene is touched, so a refused grid leaves it as it was.
std::string build_Scene(const sGridInstance& grid, const sMultirobotSolution* solution,
                        const std::string& title, RenderScene& scene)
{
    if (grid.m_width <= 0 || grid.m_height <= 0)
    {
        return "the instance has no cell positions (no \"Grid:\" line); only grid instances can be drawn";
    }
    if (grid.m_width > MAX_RENDER_SIDE || grid.m_height > MAX_RENDER_SIDE)
    {
        return "the grid is too large to draw (at most " + std::to_string(MAX_RENDER_SIDE) + " cells a side)";
    }
    scene = RenderScene();
    scene.m_title = title;
    scene.m_width = grid.m_width;
    scene.m_height = grid.m_height;

    std::vector<int> vertex_Cell(grid.m_vertex_Cells.size());
    // The width is widened before multiplying so the product is not computed in int. The elements
    // are char because the row scan below takes a plain pointer into them, which vector<bool> does
    // not offer.
    std::vector<char> free(static_cast<size_t>(grid.m_width) * grid.m_height, 0);
    for (size_t vertex = 0; vertex < grid.m_vertex_Cells.size(); ++vertex)
    {
        vertex_Cell[vertex] =
            grid.m_vertex_Cells[vertex].m_row * grid.m_width + grid.m_vertex_Cells[vertex].m_column;
        free[vertex_Cell[vertex]] = 1;
    }
    for (int row = 0; row < grid.m_height; ++row)
    {
        const char* cells = &free[static_cast<size_t>(row) * grid.m_width];
        // Each pass takes a blocked stretch and then a free one, either possibly empty, so the
        // column always advances. A row blocked, blocked, free, blocked yields the runs {row, 0,
        // 2} and {row, 3, 1}.
        for (int column = 0; column < grid.m_width;)
        {
            const int first = column;
            while (column < grid.m_width && !cells[column])
            {
                ++column;
            }
            if (column > first)
            {
                scene.m_blocked_Runs.push_back({row, first, column - first});
            }
            while (column < grid.m_width && cells[column])
            {
                ++column;
            }
        }
    }

    const sMultirobotInstance& instance = grid.m_instance;
    const int robot_count = instance.m_initial_arrangement.get_RobotCount();
    for (int robot = 1; robot <= robot_count; ++robot)
    {
        // Locations index vertex_Cell directly, so every robot must stand on a vertex in both
        // arrangements.
        scene.m_start_Cells.push_back(vertex_Cell[instance.m_initial_arrangement.get_RobotLocation(robot)]);
        scene.m_goal_Cells.push_back(vertex_Cell[instance.m_goal_arrangement.get_RobotLocation(robot)]);
        scene.m_Colours.push_back(calc_RobotColour(robot - 1));
    }
    // Done even without a solution, so that each robot has a track, if an empty one.
    scene.m_Tracks.resize(robot_count);
    if (solution != nullptr)
    {
        scene.m_step_count = solution->get_StepCount();
        for (int step = 0; step < scene.m_step_count; ++step)
        {
            for (const sMultirobotSolution::Move& move : solution->m_Steps[step].m_Moves)
            {
                // A robot moved twice within one step is drawn where it ends.
                std::vector<std::pair<int, int>>& track = scene.m_Tracks[move.m_robot_id - 1];
                // Time 0 is the start arrangement, so the moves of step 0 show their result at
                // time 1.
                const int time = step + 1;
                if (!track.empty() && track.back().first == time)
                {
                    track.pop_back();
                }
                track.emplace_back(time, vertex_Cell[move.m_dest_vrtx_id]);
            }
        }
        scene.m_sum_of_Costs = 0;
        for (const std::vector<std::pair<int, int>>& track : scene.m_Tracks)
        {
            // A robot costs the time of its last move: one that reaches its goal at 3, steps aside
            // and is back at 7 costs 7, and one that never moves costs 0.
            scene.m_sum_of_Costs += track.empty() ? 0 : track.back().first;
        }
    }
    return "";
}

std::string calc_SceneHeading(const RenderScene& scene)
{
    return scene.m_title +
           (scene.m_sum_of_Costs >= 0 ? ", sum of costs " + std::to_string(scene.m_sum_of_Costs) : std::string());
}

// Works character by character on the input, so the ampersands it writes are not escaped again.
std::string escape_Markup(const std::string& text)
{
    std::string escaped;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace
{

typedef std::array<int, 3> Rgb;

// Saturation and lightness run from 0 to 1. Hue 120 with saturation 1 and lightness 0.5 has chroma
// 1 and second 0, falls in case 2 and gives {0, 255, 0}.
Rgb hsl_Colour(double hue_degrees, double saturation, double lightness)
{
    const double hue = std::fmod(hue_degrees, 360.0) / 60.0;
    const double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    const double second = chroma * (1 - std::fabs(std::fmod(hue, 2.0) - 1));
    double red = 0, green = 0, blue = 0;
    switch (static_cast<int>(hue))
    {
    case 0:
        red = chroma, green = second;
        break;
    case 1:
        red = second, green = chroma;
        break;
    case 2:
        green = chroma, blue = second;
        break;
    case 3:
        green = second, blue = chroma;
        break;
    case 4:
        red = second, blue = chroma;
        break;
    default:
        red = chroma, blue = second;
        break;
    }
    const double lift = lightness - chroma / 2;
    return {static_cast<int>(std::lround((red + lift) * 255)), static_cast<int>(std::lround((green + lift) * 255)),
            static_cast<int>(std::lround((blue + lift) * 255))};
}

// Undoes the sRGB transfer curve, as luminance and L*a*b* are defined on linear light.
double linear_Channel(int value)
{
    const double share = value / 255.0;
    return share <= 0.04045 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
}

// CIE L*a*b*, where distances are differences as people see them.
std::array<double, 3> to_Lab(const Rgb& colour)
{
    const double r = linear_Channel(colour[0]), g = linear_Channel(colour[1]), b = linear_Channel(colour[2]);
    const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
                           (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
    double f[3];
    for (int k = 0; k < 3; ++k)
    {
        f[k] = xyz[k] > 0.008856 ? std::cbrt(xyz[k]) : 7.787 * xyz[k] + 16.0 / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double luminance(const Rgb& colour)
{
    return 0.2126 * linear_Channel(colour[0]) + 0.7152 * linear_Channel(colour[1]) +
           0.0722 * linear_Channel(colour[2]);
}

// Past the table, hues step by the golden angle, lightness through three
// levels and saturation through two.
Rgb stepped_Colour(int robot_index)
{
    const double LIGHTNESS[3] = {0.28, 0.39, 0.50};
    // The lightness index runs 0, 2, 1, so neighbouring robots differ in lightness as well as hue.
    return hsl_Colour(std::fmod(robot_index * 137.508, 360.0), robot_index % 2 == 0 ? 0.95 : 0.45,
                      LIGHTNESS[(2 * robot_index) % 3]);
}

const size_t PALETTE_SIZE = 256;

// Each colour the candidate farthest (in L*a*b*) from all before it, among
// colours dark enough for white numbers: the nearest two of the first n lie
// as far apart as such a greedy choice makes them.
std::vector<Rgb> make_Palette()
{
    std::vector<Rgb> candidates;
    for (int hue = 0; hue < 360; hue += 4)
    {
        for (double saturation : {0.45, 0.7, 0.95})
        {
            for (double lightness : {0.25, 0.32, 0.39, 0.45, 0.50})
            {
                const Rgb colour = hsl_Colour(hue, saturation, lightness);
                // This is the contrast ratio of white against the colour; 2.6 admits luminances up
                // to about 0.354.
                if (1.05 / (luminance(colour) + 0.05) >= 2.6)
                {
                    candidates.push_back(colour);
                }
            }
        }
    }
    std::vector<std::array<double, 3>> labs;
    for (const Rgb& colour : candidates)
    {
        labs.push_back(to_Lab(colour));
    }
    std::vector<Rgb> palette = {stepped_Colour(0)};
    const std::array<double, 3> first = to_Lab(palette[0]);
    // Holds each candidate's distance to the closest colour chosen so far.
    std::vector<double> nearest;
    for (const std::array<double, 3>& lab : labs)
    {
        nearest.push_back(std::hypot(lab[0] - first[0], lab[1] - first[1], lab[2] - first[2]));
    }
    while (palette.size() < PALETTE_SIZE)
    {
        const size_t pick = std::max_element(nearest.begin(), nearest.end()) - nearest.begin();
        palette.push_back(candidates[pick]);
        for (size_t k = 0; k < labs.size(); ++k)
        {
            // Only the new colour can shorten a distance, so one pass is enough. The picked
            // candidate drops to 0 and is not picked again while another lies further off.
            nearest[k] = std::min(nearest[k], std::hypot(labs[k][0] - labs[pick][0], labs[k][1] - labs[pick][1],
                                                         labs[k][2] - labs[pick][2]));
        }
    }
    return palette;
}

} // namespace

std::string calc_RobotColour(int robot_index)
{
    static const std::vector<Rgb> palette = make_Palette();
    const Rgb colour =
        static_cast<size_t>(robot_index) < palette.size() ? palette[robot_index] : stepped_Colour(robot_index);
    // Room for #, six digits and the terminating zero; channels stay within 0 to 255, so each
    // takes two digits.
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", colour[0], colour[1], colour[2]);
    return text;
}

} // namespace sMovra
