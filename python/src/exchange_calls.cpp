/*
 * Moves plans and instances between memory and the files of other tools, and checks plans in
 * either of two models. Export turns moves into per-step configurations and writes them; import
 * reads configurations, checks them in the following model and turns them back into moves.
 * Arguments are refused with Python exceptions before any file is written. Steps that run with the
 * interpreter lock released report through strings and codes, and the raise comes after the lock
 * is back. The methods are hung on the Plan and Instance classes that the module already holds.
 */
#include "exchange_calls.h"

#include "python_errors.h"

#include "exchange/configuration_file.h"
#include "export/hierarchical_conversion.h"
#include "export/pddl_problem.h"
#include "foundation/file_access.h"

#include <pybind11/pybind11.h>

#include <fstream>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

const char* const FOLLOWING = "following";

// Callers compare with FOLLOWING alone and treat any other name as multirobot, so a misspelt name
// would silently pick that branch if this did not throw first.
void check_Model(const std::string& model)
{
    if (model != "multirobot" && model != FOLLOWING)
    {
        raise_ValueError("unknown model '" + model + "' (one of multirobot, following)");
    }
}

// Has to come before m_grid's cells are used: from_graph, for one, leaves the cell table unfilled.
void require_Cells(const sPyInstance& instance)
{
    if (!instance.is_Grid())
    {
        raise_ValueError(instance.m_name + ": the instance has no cells: the field's plan files name cells");
    }
}

// One fault string serves two checks: the plan against its instance, then the conversion, which is
// tried only when the first found nothing. The file is opened after both, so a faulty plan leaves
// an existing file as it was.
void to_Configurations(const sPyPlan& plan, const py::object& path)
{
    const sPyInstance& instance = *plan.m_instance;
    require_Cells(instance);
    std::string fault = sFind_Fault(instance, plan.m_solution);
    sConfigurationPlan configurations;
    if (fault.empty())
    {
        fault = sMake_ConfigurationPlan(instance.m_grid, plan.m_solution, configurations);
    }
    if (!fault.empty())
    {
        raise_InvalidPlan(plan.m_name, fault);
    }
    // sWrite_File takes 0 for success while the writer returns true for it. Passed on directly,
    // true would become 1 and be raised as a failed write.
    sWrite_File(path, [&](const std::string& file)
                { return sWrite_ConfigurationFile(file, instance.m_grid, configurations) ? 0 : -1; });
}

std::shared_ptr<sPyPlan> from_Configurations(const py::object& path, const std::shared_ptr<sPyInstance>& instance,
                                             const std::string& model)
{
    // None from Python arrives as a null pointer, and the checks below dereference it.
    if (!instance)
    {
        raise_ValueError("a plan needs its instance");
    }
    check_Model(model);
    require_Cells(*instance);
    const std::string file = sPath_Of(path);
    // Opening is tried apart from the reader, so that a file that cannot be opened is reported
    // with SOLUTION_FILE_ERROR, while the reader's own errors become a ValueError further down.
    if (!std::ifstream(file))
    {
        sGridReadError error;
        error.m_reason = "cannot open the plan file";
        raise_GridReadError(file, error, sMultirobotSolution::SOLUTION_FILE_ERROR);
    }
    sConfigurationPlan configurations;
    sReadError error;
    sMultirobotSolution solution;
    std::string fault;
    {
        // Only C++ objects are touched in this block. Failures are kept in error and fault,
        // because raising a Python exception needs the lock again.
        py::gil_scoped_release release;
        if (sRead_ConfigurationFile(file, instance->m_grid, configurations, error))
        {
            // This check comes first for both models: neither conversion is tried on a plan that
            // already breaks the following model.
            fault = sFind_FollowingFault(instance->m_grid, configurations);
            if (fault.empty())
            {
                fault = model == FOLLOWING ? sKeep_Moves(instance->m_grid, configurations, solution)
                                           : sRetime_Plan(instance->m_grid, configurations, solution);
            }
        }
    }
    if (!error.m_reason.empty())
    {
        raise_ValueError(sFormat_ReadError(file, error));
    }
    if (!fault.empty())
    {
        raise_InvalidPlan(file, fault);
    }
    // solution is moved from here and must not be read afterwards.
    auto plan = sMake_CheckedPlan(instance, std::move(solution), file);
    plan->m_name = sFile_Name(file);
    return plan;
}

// Form and name are checked before the first write. The domain goes out first, so if writing the
// problem raises, the domain file is already there.
void to_PDDL(const sPyInstance& instance, const py::object& domain, const py::object& problem,
             const std::string& form, const py::object& name)
{
    if (form != "multirobot" && form != "hierarchical")
    {
        raise_ValueError("unknown form '" + form + "' (one of multirobot, hierarchical)");
    }
    // The default name passes the same test as a caller's, so an instance name that yields no PDDL
    // name raises too.
    const std::string problem_name = name.is_none() ? sPDDL_ProblemName(instance.m_name) : py::cast<std::string>(name);
    if (!sIs_PDDLName(problem_name))
    {
        raise_ValueError("name expects a PDDL name (a letter, then letters, digits, '-' or '_'), got '" +
                         problem_name + "'");
    }
    if (form == "hierarchical")
    {
        // Both writers capture this by reference; that holds because sWrite_File calls them before
        // it returns.
        const sHierarchicalRelocationInstance agents = sMake_HierarchicalInstance(instance.get_Instance());
        sWrite_File(domain, [&](const std::string& file) { return agents.to_File_domainPDDL(file); });
        sWrite_File(problem, [&](const std::string& file) { return sWrite_ProblemPDDL(file, agents, problem_name); });
        return;
    }
    sWrite_File(domain, [&](const std::string& file) { return instance.get_Instance().to_File_domainPDDL(file); });
    sWrite_File(problem,
                [&](const std::string& file) { return sWrite_ProblemPDDL(file, instance.get_Instance(), problem_name); });
}

} // namespace

std::string sFind_FaultIn(const sPyInstance& instance, const sPyPlan& plan, const std::string& model)
{
    check_Model(model);
    if (model != FOLLOWING)
    {
        return sFind_Fault(instance, plan.m_solution);
    }
    // Released on this branch only; sFind_Fault above is called with the lock held. A fault in the
    // conversion counts as the plan's fault, and the following check then does not run.
    py::gil_scoped_release release;
    sConfigurationPlan configurations;
    const std::string fault = sMake_ConfigurationPlan(instance.m_grid, plan.m_solution, configurations);
    return fault.empty() ? sFind_FollowingFault(instance.m_grid, configurations) : fault;
}

void bind_Exchange(py::module_& module)
{
    // The borrow does not check the type: the class and holder named here must match those Plan
    // was bound with. Looking up the attribute throws if Plan is not in the module yet.
    auto plan = py::reinterpret_borrow<py::class_<sPyPlan, std::shared_ptr<sPyPlan>>>(module.attr("Plan"));
    plan.def("to_configurations", &to_Configurations, py::arg("path"),
             "Write the plan as the field's file of per-step configurations: key=value lines, then "
             "\"solution=\" and one line per time, \"0:(x,y),(x,y),...\" with the robots in scenario order "
             "(`mrp export-plan`). Grid instances only; raises InvalidPlanError for a faulty plan.");
    plan.def_static("from_configurations", &from_Configurations, py::arg("path"), py::arg("instance"),
                    py::arg("model") = "multirobot",
                    "Read the field's file of per-step configurations for a grid instance (`mrp import-plan`). "
                    "It is checked in the following model (a robot may enter a cell its occupant leaves in the "
                    "same step; no swaps, no two robots on one cell). model \"multirobot\" re-times it into this "
                    "toolkit's model (every robot keeps its path, every cell the order of its visitors, each "
                    "move waits for a vacant cell); \"following\" keeps the moves as they are.\n\n"
                    "Raises OSError for a file that cannot be read, ValueError as \"FILE:LINE: reason\" for a "
                    "malformed one, InvalidPlanError for a plan that breaks the following model or holds a "
                    "rotation, which has no equivalent in this model.");
    auto instance = py::reinterpret_borrow<py::class_<sPyInstance, std::shared_ptr<sPyInstance>>>(module.attr("Instance"));
    instance.def("to_pddl", &to_PDDL, py::arg("domain"), py::arg("problem"), py::arg("form") = "multirobot",
                 py::arg("name") = py::none(),
                 "Write the instance as a PDDL domain and problem (`mrp pddl`). form \"multirobot\" has the "
                 "robots as themselves, \"hierarchical\" as agents of the agents-and-objects model (no "
                 "objects). name: the problem's name, by default the instance's name without its suffix.");
}

} // namespace python
} // namespace sMovra
