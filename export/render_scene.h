#ifndef MOVRA_EXPORT_RENDER_SCENE_H
#define MOVRA_EXPORT_RENDER_SCENE_H

// What a picture of a grid instance shows, apart from its format: the grid, its
// blocked cells and where every robot stands at every step. The writers turn
// it into an SVG picture or into one self-contained animated HTML page.

#include "multirobot/grid_instance_generator.h"
#include "multirobot/multirobot_solution.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace sMovra
{

// The largest grid side drawn; the generator makes no larger grids, and it
// bounds the memory a damaged "Grid:" line could ask for.
const int MAX_RENDER_SIDE = 4096;

struct RenderScene
{
    std::string m_title;
    int m_width = 0;
    int m_height = 0;
    // Cells that are no vertex, as horizontal runs {row, first column, length},
    // row by row: a 256 x 256 map needs a few thousand runs, not 65536 cells.
    std::vector<std::array<int, 3>> m_blocked_Runs;
    int m_step_count = 0; // 0 without a solution
    // Per robot (index = robot - 1), cells numbered row * width + column.
    std::vector<int> m_start_Cells;
    std::vector<int> m_goal_Cells;
    // Per robot, {time, cell}: from time on (after that many steps) the robot
    // stands on cell; in increasing time, only the times it moves.
    std::vector<std::vector<std::pair<int, int>>> m_Tracks;
    std::vector<std::string> m_Colours; // per robot, "#rrggbb"
    // With a plan, the sum over the robots of the step after their last move; else -1.
    long long m_sum_of_Costs = -1;

    int get_RobotCount() const { return static_cast<int>(m_start_Cells.size()); }
    // The robot's cell after `time` steps. Pre: 0 <= robot_index < robot count.
    int get_CellAt(int robot_index, int time) const;
};

// The title of a picture: "INSTANCE: R robots on a W x H grid", followed by
// ", SOLUTION: makespan M" when solution is not null.
std::string calc_SceneTitle(const std::string& instance_name, const sGridInstance& grid,
                            const std::string& solution_name, const sMultirobotSolution* solution);

// Builds the scene of a grid instance and, when solution is not null, of its
// plan. Pre: the plan has passed sFind_PlanFault against the instance. Returns ""
// or why the instance cannot be drawn (no cell positions, a grid too large).
std::string build_Scene(const sGridInstance& grid, const sMultirobotSolution* solution,
                        const std::string& title, RenderScene& scene);

// What the picture's heading says: the title and, with a plan, its sum of costs.
std::string calc_SceneHeading(const RenderScene& scene);

// The picture as an SVG document: grid, blocked cells, each robot's path as a
// polyline, its start as a numbered disc and its goal as a numbered square,
// a legend of the marks that appear and the heading below.
std::string write_Svg(const RenderScene& scene);

// One HTML page, with inline style and script only, that plays the plan with
// play/pause, step back and forward buttons, a step slider and the step
// number, follows a robot that is clicked (its whole path drawn thick), and
// opens at the step named by a fragment "#step=N".
std::string write_Html(const RenderScene& scene);

// The colour of a robot (index = robot - 1) in every picture, "#rrggbb":
// the first 256 each as far from all before it as the colours dark enough
// for white numbers allow, the others by steps of hue and lightness.
std::string calc_RobotColour(int robot_index);

// Text safe inside XML and HTML content and attribute values.
std::string escape_Markup(const std::string& text);

} // namespace sMovra

#endif
