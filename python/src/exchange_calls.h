#ifndef MOVRA_PYTHON_EXCHANGE_CALLS_H
#define MOVRA_PYTHON_EXCHANGE_CALLS_H

// Plans and instances in the files other tools read: the field's files of
// per-step configurations (Plan.to_configurations, Plan.from_configurations),
// the following model (verify's model=) and PDDL (Instance.to_pddl).

#include "plan_object.h"

#include <pybind11/pybind11.h>

#include <string>

namespace sMovra
{
namespace python
{

// The plan's first fault in the model ("multirobot" or "following"); ""
// when there is none. Raises ValueError for another model.
std::string sFind_FaultIn(const sPyInstance& instance, const sPyPlan& plan, const std::string& model);

// Adds the methods above to movra.Plan and movra.Instance. After
// bind_Instance and bind_Plan.
void bind_Exchange(pybind11::module_& module);

} // namespace python
} // namespace sMovra

#endif
