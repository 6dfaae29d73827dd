#ifndef MOVRA_PYTHON_OPTIMIZE_CALL_H
#define MOVRA_PYTHON_OPTIMIZE_CALL_H

// movra.optimize(): a shorter plan from the SAT-based compressor's methods
// (the whole-instance search among them); a solver program runs in a private
// working folder of its own.

#include <pybind11/pybind11.h>

namespace sMovra
{
namespace python
{

void bind_Optimize(pybind11::module_& module);

} // namespace python
} // namespace sMovra

#endif
