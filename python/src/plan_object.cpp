/*
 * Implements the Python Plan class and the module's verify function. A plan read from a file is
 * stored unchecked, while one made by a solver passes through sMake_CheckedPlan. Properties that
 * replay the moves therefore call require_Valid first, and the plain counts and the step list work
 * on a faulty plan as well. Lengthy C++ work releases the GIL and takes it back before a Python
 * object is made or an exception raised. The plan shares ownership of its instance, which is
 * dereferenced without a null test, so each way of making a plan here sets it.
 */
#include "plan_object.h"

#include "compressor/solution_compressor.h"
#include "exchange/plan_verdict.h"
#include "foundation/file_access.h"
#include "multirobot/plan_cost.h"
#include "multirobot/solution_file.h"
#include "exchange_calls.h"
#include "picture_calls.h"
#include "python_errors.h"

#include <algorithm>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// Plans are held by shared_ptr on both sides, so a plan returned from C++ and its Python object
// share one owner count.
typedef std::shared_ptr<sPyPlan> sPlanHandle;

// The guard for whatever replays the plan. The result is not cached, so each call checks the whole
// plan again.
void require_Valid(const sPyPlan& plan)
{
    const std::string fault = sFind_Fault(*plan.m_instance, plan.m_solution);
    if (!fault.empty())
    {
        raise_InvalidPlan(plan.m_name, fault);
    }
}

// Each robot's vertex after 0, 1, ..., makespan steps. Pre: a valid plan.
std::vector<std::vector<sInt_32>> calc_VertexPaths(const sPyPlan& plan)
{
    const sRobotArrangement& start = plan.m_instance->get_Instance().m_initial_arrangement;
    const sInt_32 robot_count = start.get_RobotCount();
    // Robots count from 1 and index this vector directly, so entry 0 belongs to no robot. The copy
    // is advanced step by step and leaves the instance's start arrangement untouched.
    std::vector<sInt_32> location(start.m_robot_Locations.begin(), start.m_robot_Locations.end());
    std::vector<std::vector<sInt_32>> paths(robot_count);
    // Runs one time more than there are steps, since round 0 records the start. With makespan 2, a
    // robot that starts on vertex 4 and moves to 5 in the first step gets 4, 5, 5.
    for (sInt_32 step = 0; step <= plan.m_solution.get_StepCount(); ++step)
    {
        if (step > 0)
        {
            for (const sMultirobotSolution::Move& move : plan.m_solution.m_Steps[step - 1].m_Moves)
            {
                // Robot ids are used as indexes without a range test, which is why the plan must
                // have been checked before.
                location[move.m_robot_id] = move.m_dest_vrtx_id;
            }
        }
        for (sInt_32 robot = 1; robot <= robot_count; ++robot)
        {
            paths[robot - 1].push_back(location[robot]);
        }
    }
    return paths;
}

// True or False where the maker told; else True for a valid plan as short
// as the lower bound, None otherwise.
py::object proven_Optimal(const sPyPlan& plan)
{
    // A negative value means the maker said nothing, 0 means known not to be optimal, and a
    // positive value means proven.
    if (plan.m_proven_Optimal >= 0)
    {
        return py::bool_(plan.m_proven_Optimal > 0);
    }
    // A faulty plan may be shorter than the lower bound allows or equal it by chance, so comparing
    // its length would prove nothing.
    if (!sFind_Fault(*plan.m_instance, plan.m_solution).empty())
    {
        return py::none();
    }
    const sMultirobotInstance& instance = plan.m_instance->get_Instance();
    sInt_32 bound;
    {
        // The bound is computed anew on each read of the property. Only C++ data is used inside
        // this block; the Python result is built after the GIL is back.
        py::gil_scoped_release release;
        bound = sMultirobotSolutionCompressor::calc_MakespanLowerBound(
            instance.m_initial_arrangement, instance.m_goal_arrangement, instance.m_environment);
    }
    // With a bound of 5, a makespan of 5 gives True, but 6 gives None and not False, because the
    // bound may be lower than what can be reached.
    return bound == plan.m_solution.get_StepCount() ? py::object(py::bool_(true)) : py::none();
}

// Serves both path properties: vertex_ids selects raw ids, otherwise to_Point turns each vertex
// into the caller's form. The outer list is in robot order, with robot 1 at index 0.
py::list point_Paths(const sPyPlan& plan, bool vertex_ids)
{
    require_Valid(plan);
    py::list paths;
    for (const std::vector<sInt_32>& vertices : calc_VertexPaths(plan))
    {
        py::list path;
        for (sInt_32 vertex : vertices)
        {
            path.append(vertex_ids ? py::int_(vertex) : plan.m_instance->to_Point(vertex));
        }
        paths.append(path);
    }
    return paths;
}

// Works without a validity check, so the moves of a faulty plan can still be inspected.
py::list step_Moves(const sPyPlan& plan)
{
    const sPyInstance& instance = *plan.m_instance;
    py::list steps;
    for (const sMultirobotSolution::Step& step : plan.m_solution.m_Steps)
    {
        py::list moves;
        for (const sMultirobotSolution::Move& move : step.m_Moves)
        {
            // A file may name vertices beyond the graph, for which to_Point has nothing to look
            // up. One such end leaves both as plain ids: on a graph of 9 vertices, a move from 8
            // to 12 is shown with the numbers 8 and 12.
            const bool known = move.m_src_vrtx_id < instance.get_Instance().m_environment.get_VertexCount() &&
                               move.m_dest_vrtx_id < instance.get_Instance().m_environment.get_VertexCount();
            moves.append(py::make_tuple(move.m_robot_id,
                                        known ? instance.to_Point(move.m_src_vrtx_id) : py::int_(move.m_src_vrtx_id),
                                        known ? instance.to_Point(move.m_dest_vrtx_id)
                                              : py::int_(move.m_dest_vrtx_id)));
        }
        steps.append(moves);
    }
    return steps;
}

// Only reading and parsing happen here; whether the moves suit the instance is left to later
// checks. The instance must not be null, because the other methods dereference it.
sPlanHandle from_File(const py::object& path, const std::shared_ptr<sPyInstance>& instance)
{
    if (!instance)
    {
        raise_ValueError("a plan needs its instance");
    }
    // The path is a Python object, so it is turned into a string before the GIL is released below.
    const std::string file = sPath_Of(path);
    auto plan = std::make_shared<sPyPlan>();
    sReadError error;
    sInt_32 code;
    {
        py::gil_scoped_release release;
        code = sRead_SolutionFile(file, plan->m_solution, error);
    }
    if (code != 0)
    {
        // Raised outside the block above, since creating a Python exception needs the GIL.
        raise_GridReadError(file, error, code);
    }
    plan->m_instance = instance;
    plan->m_name = sFile_Name(file);
    return plan;
}

// Uses only stored names and counts, so printing a faulty plan works and costs no replay.
std::string describe(const sPyPlan& plan)
{
    return "<movra.Plan " + plan.m_name + " of " + plan.m_instance->m_name + ": makespan " +
           std::to_string(plan.m_solution.get_StepCount()) + ", " + std::to_string(plan.m_solution.get_MoveCount()) +
           " moves>";
}

} // namespace

// Returns an empty string when the plan fits the instance, else a description of the fault. The
// caller must hold the GIL, which is released during the check and held again on return, so
// callers can raise straight away.
std::string sFind_Fault(const sPyInstance& instance, const sMultirobotSolution& solution)
{
    py::gil_scoped_release release;
    return sFind_NamedPlanFault(instance.m_grid, solution);
}

// Takes over the solution of a solver and is the gate that solver results pass before Python sees
// them. Extra facts, such as the cost facts and the certifying solver in optimize(), are set on
// the returned plan by the caller.
std::shared_ptr<sPyPlan> sMake_CheckedPlan(const std::shared_ptr<sPyInstance>& instance,
                                           sMultirobotSolution&& solution, const std::string& maker,
                                           sInt_32 proven_optimal)
{
    const std::string fault = sFind_Fault(*instance, solution);
    if (!fault.empty())
    {
        // A RuntimeError and not InvalidPlanError, because the fault lies with the maker and not
        // with a plan the user supplied.
        raise_RuntimeError(maker + " made a faulty plan: " + fault);
    }
    auto plan = std::make_shared<sPyPlan>();
    plan->m_instance = instance;
    // Moved only after the check has passed; the caller's solution must not be read after this.
    plan->m_solution = std::move(solution);
    plan->m_name = maker;
    plan->m_proven_Optimal = proven_optimal;
    return plan;
}

// Registers the class, its properties and verify. Absent facts are stored as negative numbers or
// empty strings, and the getters translate these to None.
void bind_Plan(py::module_& module)
{
    py::class_<sPyPlan, sPlanHandle> plan(
        module, "Plan",
        "A plan for an instance: in each time step some robots move along one edge each. Plans come from "
        "solve(), optimize() and Plan.from_file, and keep their instance. They do not change once made.");

    plan.def_static("from_file", &from_File, py::arg("path"), py::arg("instance"),
                    "Read a solution file of the toolkit (as `mrp solve` writes them) as a plan of the instance. "
                    "The plan is not checked here: verify() does that, and the properties that replay it "
                    "(paths, sum_of_costs, pictures) raise InvalidPlanError for a faulty one.\n\n"
                    "Raises FileNotFoundError or OSError when the file cannot be read, ValueError naming the "
                    "file when it is malformed.");
    plan.def("to_file", [](const sPyPlan& self, const py::object& path) {
        // The lambda runs without the GIL and touches only the C++ solution. No check is made, so
        // a faulty plan can be written too.
        sWrite_File(path, [&](const std::string& file) { return self.m_solution.to_File_multirobot(file); });
    }, py::arg("path"), "Write the solution file that Plan.from_file and mrp read.");
    plan.def_property_readonly("instance", [](const sPyPlan& self) { return self.m_instance; },
                               "The instance the plan is for.");
    // The only attribute with a setter. Code that runs without the GIL should not read it, since
    // another thread may assign it meanwhile.
    plan.def_readwrite("name", &sPyPlan::m_name, "Shown in picture titles: the file name, or what made the plan.");
    plan.def_property_readonly("makespan", [](const sPyPlan& self) { return self.m_solution.get_StepCount(); },
                               "Number of time steps.");
    plan.def_property_readonly("proven_optimal", &proven_Optimal,
                               "Whether no plan has fewer steps (or, for the objectives soc and "
                               "makespan-then-soc, a smaller sum of costs; see objective): True or False as the "
                               "SAT search (solve's \"sat\", optimize's \"optimal\") found; for other plans True "
                               "when the makespan equals instance.lower_bound(), else None (not known).");
    plan.def_property_readonly(
        "proven_lower_bound",
        [](const sPyPlan& self) -> py::object
        { return self.m_proven_Bound >= 0 ? py::object(py::int_(self.m_proven_Bound)) : py::object(py::none()); },
        "The makespan no plan can beat, as solve's refinement proved it (lacam with refine); None where none was "
        "proven.");
    plan.def_property_readonly(
        "gap",
        [](const sPyPlan& self) -> py::object
        {
            // Tests for > 0, whereas proven_lower_bound accepts 0, because a bound of 0 would mean
            // a division by zero. A makespan of 12 over a bound of 10 gives 1.2.
            return self.m_proven_Bound > 0
                       ? py::object(py::float_(double(self.m_solution.get_StepCount()) / self.m_proven_Bound))
                       : py::object(py::none());
        },
        "makespan / proven_lower_bound (1.0: proven optimal); None without a proven bound.");
    plan.def_property_readonly("certified_by", [](const sPyPlan& self) -> py::object {
        return self.m_certified_By.empty() ? py::object(py::none()) : py::object(py::str(self.m_certified_By));
    }, "With certify=True: the second solver that confirmed the optimality proof (\"minisat\" or "
       "\"builtin\"); None when none did or none was needed (the plan is as short as the lower bound).");
    plan.def_property_readonly("objective", [](const sPyPlan& self) -> py::object {
        return self.m_cost_Facts.m_objective.empty() ? py::object(py::none()) : py::object(py::str(self.m_cost_Facts.m_objective));
    }, "What the SAT search that made the plan minimised (makespan, soc, makespan-then-soc); None for "
       "other plans.");
    plan.def_property_readonly("sum_of_costs_lower_bound", [](const sPyPlan& self) -> py::object {
        // Only negative values mean absent: 0 is a genuine bound, for robots that all start on
        // their goals.
        return self.m_cost_Facts.m_cost_Lower_Bound < 0 ? py::object(py::none()) : py::object(py::int_(self.m_cost_Facts.m_cost_Lower_Bound));
    }, "The sum of the robots' distances (no plan costs less), where a cost objective made the plan; else None.");
    plan.def_property_readonly("proven_sum_of_costs", [](const sPyPlan& self) -> py::object {
        return self.m_cost_Facts.m_proven_Cost < 0 ? py::object(py::none()) : py::object(py::int_(self.m_cost_Facts.m_proven_Cost));
    }, "The least sum of costs the objective allows, where the SAT search proved it; else None.");
    plan.def_property_readonly("move_count", [](const sPyPlan& self) { return self.m_solution.get_MoveCount(); },
                               "Number of moves, over all robots and steps.");
    plan.def_property_readonly("sum_of_costs", [](const sPyPlan& self) {
        // The cost depends on each robot's last move, so it is given only for a plan that passes
        // the check.
        require_Valid(self);
        return sCalc_SumOfCosts(self.m_solution);
    }, "Over all robots, the steps until each one's last move (0 for a robot that never moves).");
    plan.def_property_readonly("paths", [](const sPyPlan& self) { return point_Paths(self, false); },
                               "Per robot (robot 1 first) where it stands after 0, 1, ..., makespan steps: "
                               "(column, row) on a grid, the caller's vertices for from_graph instances, vertex "
                               "ids otherwise.");
    plan.def_property_readonly("vertex_paths", [](const sPyPlan& self) { return point_Paths(self, true); },
                               "The paths as vertex ids, for every kind of instance.");
    plan.def_property_readonly("steps", &step_Moves,
                               "Per time step the moves made in it, in order, as (robot, from, to).");
    plan.def("to_svg", [](const sPyPlan& self) {
        // The drawing functions require a checked plan, so the check comes first; to_html does the
        // same.
        require_Valid(self);
        return sDraw_Svg(*self.m_instance, &self.m_solution, self.m_name);
    }, "The SVG picture `mrp render` draws of the instance and this plan.");
    plan.def("to_html", [](const sPyPlan& self) {
        require_Valid(self);
        return sDraw_Html(*self.m_instance, &self.m_solution, self.m_name);
    }, "The self-contained HTML page `mrp render` writes, which plays the plan (grid instances only).");
    plan.def("_repr_svg_", [](const sPyPlan& self) -> py::object {
        // Notebooks call this merely to display a value, so both obstacles, a faulty plan and an
        // instance that cannot be drawn, give None instead of an exception.
        if (!sFind_Fault(*self.m_instance, self.m_solution).empty())
        {
            return py::none();
        }
        return sDraw_SvgIfPossible(*self.m_instance, &self.m_solution, self.m_name);
    }, "The picture for notebooks; None when it cannot be drawn.");
    plan.def("__repr__", &describe);

    // Checks against the instance passed in, which may differ from plan.instance, under the rules
    // named by model. The outcome is not stored in the plan, so later properties still run their
    // own check.
    module.def("verify", [](const std::shared_ptr<sPyInstance>& instance, const sPyPlan& plan,
                            const std::string& model) {
        if (!instance)
        {
            raise_ValueError("verify needs an instance");
        }
        const std::string fault = sFind_FaultIn(*instance, plan, model);
        if (!fault.empty())
        {
            raise_InvalidPlan(plan.m_name, fault);
        }
    }, py::arg("instance"), py::arg("plan"), py::arg("model") = "multirobot",
               "Check the plan move by move against the instance (usually plan.instance) and that every "
               "robot ends on its goal. Returns None; raises InvalidPlanError naming the first illegal move. "
               "Steps and moves count from 0, robots from 1, cells are (x,y) = (column, row). model "
               "\"following\": a step's moves happen at once and a robot may enter a vertex its occupant "
               "leaves (no swaps, no two robots on one vertex).");
}

} // namespace python
} // namespace sMovra
