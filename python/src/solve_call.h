#ifndef MOVRA_PYTHON_SOLVE_CALL_H
#define MOVRA_PYTHON_SOLVE_CALL_H

// movra.solve(): a plan from one of the search algorithms of the table.

#include <pybind11/pybind11.h>

namespace sMovra
{
namespace python
{

void bind_Solve(pybind11::module_& module);

} // namespace python
} // namespace sMovra

#endif
