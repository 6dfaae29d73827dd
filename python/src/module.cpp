// The compiled part of the movra package: the toolkit's instances, plans,
// planners, SAT-based optimisation, plan check and pictures.

#include "exchange_calls.h"
#include "instance_object.h"
#include "optimize_call.h"
#include "plan_object.h"
#include "python_errors.h"
#include "solve_call.h"

#include "foundation/version.h"

#include <pybind11/pybind11.h>

PYBIND11_MODULE(_movra, module)
{
    using namespace sMovra::python;
    module.doc() = "Multi-robot path planning on undirected graphs, with SAT-based plan optimisation.";
    module.attr("__version__") = sMovra::sGet_ToolkitVersion();
    register_Errors(module);
    bind_Instance(module);
    bind_Plan(module);
    bind_Exchange(module);
    bind_Solve(module);
    bind_Optimize(module);
}
