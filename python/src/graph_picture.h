#ifndef MOVRA_PYTHON_GRAPH_PICTURE_H
#define MOVRA_PYTHON_GRAPH_PICTURE_H

// The SVG picture of an instance on a general graph whose vertices have (x, y)
// positions, in the look of the grid pictures: edges as grey lines, each
// robot's path as a polyline in its colour, its goal as a numbered square and
// its start as a numbered disc. y grows upwards, as in a plot.

#include "multirobot/multirobot_instance.h"
#include "multirobot/multirobot_solution.h"

#include <array>
#include <string>
#include <vector>

namespace sMovra
{
namespace python
{

// Pre: one position per vertex; the plan, when not null, passed sFind_PlanFault.
std::string sWrite_GraphSvg(const sMultirobotInstance& instance, const std::vector<std::array<double, 2>>& positions,
                            const sMultirobotSolution* solution, const std::string& title);

} // namespace python
} // namespace sMovra

#endif
