#ifndef MOVRA_PYTHON_PLAN_OBJECT_H
#define MOVRA_PYTHON_PLAN_OBJECT_H

// What a movra.Plan holds, and its binding together with verify(). A plan
// keeps the instance it was made for; it does not change once made.

#include "instance_object.h"
#include "multirobot/multirobot_solution.h"

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

namespace sMovra
{
namespace python
{

// What the SAT search tells of a plan's cost: its objective ("" where no SAT
// search made the plan), the sum of the robots' distances and the proven
// least sum of costs (-1 where not known).
struct sPlanCostFacts
{
    std::string m_objective;
    sInt_64 m_cost_Lower_Bound = -1;
    sInt_64 m_proven_Cost = -1;
};

struct sPyPlan
{
    std::shared_ptr<sPyInstance> m_instance;
    sMultirobotSolution m_solution;
    // Shown in picture titles: the file's name, or what made the plan.
    std::string m_name;
    // 1 or 0 where the maker proved or did not prove the makespan (or the
    // objective's value) optimal (the SAT search); -1 where it does not tell.
    sInt_32 m_proven_Optimal = -1;
    // A lower bound on the makespan proven by refinement; -1 where none was.
    sInt_32 m_proven_Bound = -1;
    // The solver that confirmed the optimality proof (certify=); "" for none.
    std::string m_certified_By;
    sPlanCostFacts m_cost_Facts;
};

// "" when the solution is a valid plan of the instance, else its first fault.
std::string sFind_Fault(const sPyInstance& instance, const sMultirobotSolution& solution);

// The plan that a planner or a method (its name in maker) made, after the
// plan check; a faulty one raises RuntimeError. proven_optimal as m_proven_Optimal.
std::shared_ptr<sPyPlan> sMake_CheckedPlan(const std::shared_ptr<sPyInstance>& instance,
                                           sMultirobotSolution&& solution, const std::string& maker,
                                           sInt_32 proven_optimal = -1);

void bind_Plan(pybind11::module_& module);

} // namespace python
} // namespace sMovra

#endif
