#ifndef MOVRA_PYTHON_PICTURE_CALLS_H
#define MOVRA_PYTHON_PICTURE_CALLS_H

// Pictures of instances and plans: for grids the very documents `mrp render`
// writes, for general graphs with positions the graph picture.

#include "instance_object.h"
#include "multirobot/multirobot_solution.h"

#include <pybind11/pybind11.h>

#include <string>

namespace sMovra
{
namespace python
{

// The SVG picture of the instance and, when solution is not null, its plan
// (named solution_name in the title). Raises ValueError when the instance
// cannot be drawn. Pre: the plan passed the plan check.
std::string sDraw_Svg(const sPyInstance& instance, const sMultirobotSolution* solution,
                      const std::string& solution_name);
// The same, or None when the instance cannot be drawn (for notebooks).
pybind11::object sDraw_SvgIfPossible(const sPyInstance& instance, const sMultirobotSolution* solution,
                                     const std::string& solution_name);
// The animated HTML page; grid instances only.
std::string sDraw_Html(const sPyInstance& instance, const sMultirobotSolution* solution,
                       const std::string& solution_name);

} // namespace python
} // namespace sMovra

#endif
