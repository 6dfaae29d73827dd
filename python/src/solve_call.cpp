/*
 * Turns one Python call to solve into a checked plan. The bound lambda packs the keyword arguments
 * into a request and runs solve within the memory limit; solve looks up the named rows, validates
 * the numbers, builds the solver and runs it interruptibly, then either raises the Python error
 * that fits the outcome or wraps the solution in a plan object. Names, ranges and the solver
 * program are settled before the search begins, so a bad argument costs no search time. The proof
 * state travels beside the solution as proven_optimal: -1 while nothing has been said about it, 0
 * for not proven, 1 for proven.
 */
#include "solve_call.h"

#include "choices/solver_table.h"
#include "improve/refinement.h"
#include "cost_stage.h"
#include "interruptible_call.h"
#include "memory_limit_keyword.h"
#include "plan_object.h"
#include "python_errors.h"
#include "sat_solver_choice.h"
#include "table_lookup.h"

#include <pybind11/stl.h>

#include <optional>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// The arguments of one call as plain C++ values, so that the search can read them without touching
// Python objects. Names are still unchecked text here; an empty optional stands for None.
struct sSolveRequest
{
    // Empty means None was given, which solve resolves to the first row of the algorithm table.
    std::string m_algorithm;
    std::string m_heuristic;
    std::optional<double> m_time_Limit;
    std::optional<long long> m_max_States;
    sSolveSettings m_settings;
    std::string m_sat_Solver;
    // Kept optional so that check_Request can reject a negative number from the caller; solve
    // turns None into the -1 that the solvers take as no limit.
    std::optional<sInt_32> m_cpu_Limit;
    std::string m_objective;
    bool m_verbose;
};

// Checks the ranges for every algorithm, including settings the chosen one may not use: threads=0
// is refused whatever the algorithm. Names are not looked at here; solve resolves those itself.
void check_Request(const sSolveRequest& request)
{
    if (request.m_settings.m_window < 1)
    {
        raise_ValueError("window must be at least 1");
    }
    if (request.m_settings.m_iterations < 0)
    {
        raise_ValueError("iterations must be at least 0");
    }
    if (request.m_settings.m_depth_Limit < -1)
    {
        raise_ValueError("depth_limit must be at least -1 (none)");
    }
    // Written as a negated >= so that NaN is refused too: any comparison with NaN is false, so a
    // plain "< 0" test would let it through to the deadline.
    if (request.m_time_Limit && !(*request.m_time_Limit >= 0))
    {
        raise_ValueError("time_limit must be None or at least 0 seconds");
    }
    if (request.m_max_States && *request.m_max_States < 0)
    {
        raise_ValueError("max_states must be None or at least 0");
    }
    // The general settings hold a thread count of their own, filled from the same argument, so
    // this one test covers both.
    const sSATSolverOptions& sat = request.m_settings.m_sat;
    if (sat.m_thread_Count < 1 || sat.m_thread_Count > 256)
    {
        raise_ValueError("threads must be from 1 to 256");
    }
    if (sat.m_corridor < -1)
    {
        raise_ValueError("corridor must be at least -1 (full formula only)");
    }
    if (request.m_cpu_Limit && *request.m_cpu_Limit < 0)
    {
        raise_ValueError("cpu_limit must be None or at least 0 seconds");
    }
    if (sat.m_max_Makespan < 0)
    {
        raise_ValueError("max_makespan must be at least 0");
    }
}

// Maps the outcome of a search to a Python exception and does not return. The cases have no break,
// so each relies on its raise function never coming back; one that returned would fall into the
// next case and report the wrong outcome.
[[noreturn]] void raise_Unsolved(const std::string& algorithm, sSearchOutcome outcome)
{
    switch (outcome)
    {
    case sSearchOutcome::INTERRUPTED:
        raise_KeyboardInterrupt();
    case sSearchOutcome::NO_SOLUTION:
        raise_NoSolution(algorithm + " proved that no plan exists", "no_solution");
    case sSearchOutcome::TIME_LIMIT:
        raise_NoSolution(algorithm + " reached the time limit without a plan", "time_limit");
    case sSearchOutcome::STATE_LIMIT:
        raise_NoSolution(algorithm + " reached the state limit without a plan", "state_limit");
    case sSearchOutcome::MEMORY_LIMIT:
        sRaise_OutOfMemory();
    default:
        raise_NoSolution(algorithm + " found no solution within its limits", "gave_up");
    }
}

// What only the SAT search tells: a failure, an unreadable answer, an
// interruption that still left a plan, and whether the plan is optimal.
sInt_32 check_SATSearch(const sMultirobotSolver_SAT& solver, bool solved, const sSolveRequest& request)
{
    // Asked before the status: an unrecognised answer word leaves the status at 0, and a missing
    // result file sets one, so checking the status first would miss the former and lose the
    // command and file contents for the latter.
    sMultirobotSolutionCompressor::UnreadableResult unreadable;
    if (solver.get_UnreadableResult(unreadable))
    {
        raise_Unreadable(request.m_sat_Solver, unreadable);
    }
    if (solver.get_Status() != 0)
    {
        raise_Status("the SAT search failed", solver.get_Status());
    }
    // Raised even when a plan was found, so Ctrl-C is not swallowed by a successful return.
    if (solver.get_StopReason() == sStopReason::INTERRUPT)
    {
        raise_KeyboardInterrupt();
    }
    // The other unsolved outcomes, such as a time limit, pass through here and are raised by
    // raise_Unsolved. Giving up is handled here because the reason lies in the SAT result: a
    // non-negative outgrown makespan means the formula grew too large, otherwise max_makespan was
    // exhausted.
    if (!solved && solver.get_Outcome() == sSearchOutcome::GAVE_UP)
    {
        raise_NoSolution(solver.get_Result().m_outgrown_Makespan >= 0
                             ? "sat found no plan: " + sDescribe_OutgrownFormula(solver.get_Result())
                             : "sat found no plan within max_makespan " +
                                   std::to_string(request.m_settings.m_sat.m_max_Makespan),
                         "gave_up");
    }
    // Yields 0 or 1 and never -1, so after a SAT search the proof state is always known.
    return solver.get_Result().m_proven_Optimal ? 1 : 0;
}

// The order of the locals matters: the heuristic and the folder are declared before the solver and
// so are destroyed after it, while the solver may still use the raw heuristic pointer and the
// folder's path.
std::shared_ptr<sPyPlan> solve(const std::shared_ptr<sPyInstance>& instance, const sSolveRequest& request)
{
    // Python's None converts to a null shared_ptr, so it has to be caught before the instance is
    // used.
    if (!instance)
    {
        raise_ValueError("solve needs an instance");
    }
    const sAlgorithm* algorithm = sFind_Algorithm(request.m_algorithm.empty() ? sAlgorithms().front().m_name
                                                                             : request.m_algorithm);
    if (algorithm == nullptr)
    {
        raise_ValueError("unknown algorithm '" + request.m_algorithm + "' (one of " + sList_Names(sAlgorithms()) + ")");
    }
    const sHeuristic* heuristic_row = sFind_Heuristic(request.m_heuristic);
    if (heuristic_row == nullptr)
    {
        raise_ValueError("unknown heuristic '" + request.m_heuristic + "' (one of " + sList_Names(sHeuristics()) + ")");
    }
    check_Request(request);
    // Asking for refinement has no effect on an algorithm whose row does not support it; this flag
    // then stays false, and the objective is parsed as for a plain search.
    const bool refines = request.m_settings.m_refine && algorithm->m_refines;
    const sCostObjective objective = sParse_Objective(request.m_objective, algorithm->m_asks_SAT || refines);

    std::unique_ptr<sAstarHeuristic> heuristic = heuristic_row->m_make();
    // A copy, because the request is const and the heuristic, objective and solver path are filled
    // in only now.
    sSolveSettings settings = request.m_settings;
    settings.m_heuristic = heuristic.get();
    settings.m_objective = objective;
    std::unique_ptr<sPrivateFolder> folder;
    // Done before the interruptible run, since choosing the solver and making its folder both need
    // the GIL. The linked solver may get no folder, in which case the path stays empty.
    if (algorithm->m_asks_SAT)
    {
        const sSATSolverChoice choice = sChoose_SATSolver(request.m_sat_Solver);
        settings.m_sat.m_backend = choice.m_backend;
        settings.m_sat.m_solver_Path = choice.m_path;
        settings.m_sat.m_cpu_Limit = request.m_cpu_Limit.value_or(-1);
        folder = sMake_WorkingFolder(choice, settings.m_sat.m_certify);
        settings.m_sat.m_working_Folder = folder ? folder->get_Path() : "";
    }
    std::unique_ptr<sMultirobotSolver> solver = algorithm->m_make(settings);
    sSearchLimits limits;
    // The deadline is a point in time fixed here, so setting up the instance counts against it.
    // None becomes -1.0, which cannot clash with a caller's value because check_Request refuses
    // negatives.
    limits.m_deadline = sDeadline::after(request.m_time_Limit ? *request.m_time_Limit : -1.0);
    // None becomes 0, so an explicit max_states of 0 gives the solver the same limit as None.
    limits.m_max_States = request.m_max_States ? static_cast<sUInt_64>(*request.m_max_States) : 0;
    solver->set_Limits(limits);

    sMultirobotSolution solution;
    bool solved = false;
    // The body runs without the GIL, so it must stay clear of Python objects; it leaves its
    // results in solution and solved, which are read after the run returns.
    sRun_Interruptible([&]() {
        solver->setup_Instance(instance->get_Instance());
        solved = solver->solve_Instance(solution);
    }, !request.m_verbose);
    sInt_32 proven_optimal = -1;
    sPlanCostFacts facts;
    if (algorithm->m_asks_SAT)
    {
        // Unchecked cast: a table row that sets m_asks_SAT must make a sMultirobotSolver_SAT, or
        // this is undefined behaviour.
        const auto& sat = static_cast<const sMultirobotSolver_SAT&>(*solver);
        proven_optimal = check_SATSearch(sat, solved, request);
        // Skipped when the deadline ended the search with a plan in hand; that plan is returned as
        // it is. Otherwise the cost stage gets the same deadline, so one time_limit spans both
        // stages.
        if (solved && sat.get_StopReason() == sStopReason::NONE)
        {
            sRun_CostStage(objective, instance->get_Instance(), solution, proven_optimal,
                           request.m_cpu_Limit.value_or(-1), limits.m_deadline, request.m_verbose, facts);
        }
    }
    // A solved but interrupted search still ends in KeyboardInterrupt, and its plan is dropped.
    if (!solved || solver->get_Outcome() == sSearchOutcome::INTERRUPTED)
    {
        raise_Unsolved(algorithm->m_name, solved ? sSearchOutcome::INTERRUPTED : solver->get_Outcome());
    }
    // Null for solvers that do not refine, which leaves the bound at -1, meaning none.
    const auto* refining = dynamic_cast<const sMultirobotSolver_Refining*>(solver.get());
    const sInt_32 bound = refining != nullptr ? refining->get_ProvenBound() : -1;
    // The bound is a number of steps no plan can go below, so a plan that meets it is optimal.
    // With a bound of 12, a plan of 12 steps sets 1, while one of 13 leaves proven_optimal as it
    // was.
    if (bound >= 0 && solution.get_StepCount() <= bound)
    {
        proven_optimal = 1;
    }
    if (refining != nullptr)
    {
        sNote_RefinedCost(objective, instance->get_Instance(), solution, proven_optimal, facts);
    }
    // Moves the solution away, so whatever reads it, such as the step count and the refined cost
    // above, has to come first.
    std::shared_ptr<sPyPlan> plan = sMake_CheckedPlan(instance, std::move(solution), algorithm->m_name, proven_optimal);
    plan->m_cost_Facts = facts;
    plan->m_proven_Bound = bound;
    if (algorithm->m_asks_SAT)
    {
        plan->m_certified_By = static_cast<const sMultirobotSolver_SAT&>(*solver).get_Result().m_certified_By;
    }
    return plan;
}

} // namespace

// The constants come from the same tables that solve searches, so a new row shows up in them and
// in the docstring without a change here. DEFAULT_ALGORITHM is the front row, the one solve falls
// back to.
void bind_Solve(py::module_& module)
{
    module.attr("ALGORITHMS") = sNames_Of(sAlgorithms());
    module.attr("DEFAULT_ALGORITHM") = sAlgorithms().front().m_name;
    module.attr("HEURISTICS") = sNames_Of(sHeuristics());
    module.attr("OBJECTIVES") = sNames_Of(sCostObjectives());

    static const std::string doc =
        "Plan the instance with a search algorithm and return the Plan, checked move by move.\n\n"
        "algorithm: None for the default (DEFAULT_ALGORITHM), or one of:" + sDescribe_Rows(sAlgorithms()) +
        "\nheuristic: the estimate of the A*-family searches, one of:" + sDescribe_Rows(sHeuristics()) +
        "\ntime_limit: seconds, None for none; max_states: most states a search may keep, None for no cap "
        "(for the algorithms that honour them). window, iterations, depth_limit, seed, refine: as `mrp solve`. "
        "For sat: sat_solver, \"builtin\" (linked in, no files) or a program with minisat's command line "
        "(found on PATH unless the name holds a '/'); corridor: extra steps per robot in the widest corridor "
        "formula tried before the full one at each makespan, after 0 and 2 (-1: the full formula only); threads: makespans probed at once (lacam with "
        "refine: threads improving the plan at once; lacam without: seeds planned at once from seed on, the best "
        "first plan kept); cpu_limit: "
        "CPU seconds per solver call, None for none; max_makespan: the largest makespan tried; certify: "
        "confirm the optimality proof by a second solver (minisat beside builtin, builtin beside a program; "
        "plan.certified_by names it); objective: "
        "what to minimise, one of " + sJoin_ObjectiveNames(", ") + " (the sums of costs with the linked "
        "solver, which certify does not confirm; the plan's objective, proven_optimal and proven_sum_of_costs "
        "tell what was proven); " + sDescribe_MemoryLimit() + ". When "
        "time_limit passes after a plan was found, sat returns it (plan.proven_optimal tells what it is "
        "worth). verbose: let the library print its progress lines on standard output.\n\n"
        "Runs without the GIL. Ctrl-C raises KeyboardInterrupt once the search stops: at once for the "
        "algorithms that check for interruptions (sat kills its solver program), else when they end. Raises "
        "NoSolutionError when the search ends without a plan (its outcome tells why), MemoryError when memory "
        "runs out (naming the limit), ValueError for a bad argument, FileNotFoundError for a solver program "
        "that is not there, RuntimeError for a solver "
        "whose answer cannot be read (the message shows its command and the start of its result file).";
    // The lambda's parameters must keep the order of the py::arg list below, as pybind11 pairs
    // them by position. Everything after algorithm is keyword-only.
    module.def(
        "solve",
        [](const std::shared_ptr<sPyInstance>& instance, const std::optional<std::string>& algorithm,
           std::optional<double> time_limit, std::optional<long long> max_states, const std::string& heuristic,
           sInt_32 window, sInt_32 iterations, sInt_32 depth_limit, sUInt_64 seed, bool refine,
           const std::string& sat_solver, sInt_32 corridor, sInt_32 threads, std::optional<sInt_32> cpu_limit,
           sInt_32 max_makespan, bool certify, const std::string& objective, std::optional<long long> memory_limit,
           bool verbose) {
            sSolveRequest request;
            request.m_algorithm = algorithm.value_or("");
            request.m_heuristic = heuristic;
            request.m_time_Limit = time_limit;
            request.m_max_States = max_states;
            request.m_settings.m_window = window;
            request.m_settings.m_iterations = iterations;
            request.m_settings.m_depth_Limit = depth_limit;
            request.m_settings.m_seed = seed;
            request.m_settings.m_refine = refine;
            request.m_settings.m_sat.m_corridor = corridor;
            // One threads argument feeds both counts: makespans probed at once for sat, and the
            // general count for the other algorithms.
            request.m_settings.m_sat.m_thread_Count = threads;
            request.m_settings.m_thread_Count = threads;
            request.m_settings.m_sat.m_max_Makespan = max_makespan;
            request.m_settings.m_sat.m_certify = certify;
            request.m_sat_Solver = sat_solver;
            request.m_cpu_Limit = cpu_limit;
            request.m_objective = objective;
            request.m_verbose = verbose;
            // Once stored in the request, None and "" look alike, so an explicit empty name is
            // refused here instead of silently selecting the default.
            if (algorithm && algorithm->empty())
            {
                raise_ValueError("unknown algorithm '' (one of " + sList_Names(sAlgorithms()) + ")");
            }
            std::shared_ptr<sPyPlan> plan;
            sRun_WithinMemoryLimit(memory_limit, [&]() { plan = solve(instance, request); });
            return plan;
        },
        py::arg("instance"), py::arg("algorithm") = py::none(), py::kw_only(), py::arg("time_limit") = py::none(),
        py::arg("max_states") = py::none(), py::arg("heuristic") = "distance", py::arg("window") = 32,
        py::arg("iterations") = 10000, py::arg("depth_limit") = 64, py::arg("seed") = 0,
        py::arg("refine") = false, py::arg("sat_solver") = sDEFAULT_SAT_SOLVER, py::arg("corridor") = 6,
        py::arg("threads") = 1, py::arg("cpu_limit") = py::none(), py::arg("max_makespan") = 1000,
        py::arg("certify") = false, py::arg("objective") = sName_Of(sCostObjective::MAKESPAN),
        py::arg("memory_limit") = py::none(), py::arg("verbose") = false, doc.c_str());
}

} // namespace python
} // namespace sMovra
