#include "solve_call.h"

#include "algorithm_table.h"
#include "interruptible_call.h"
#include "plan_object.h"
#include "python_errors.h"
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

struct sSolveRequest
{
    std::string m_algorithm;
    std::string m_heuristic;
    std::optional<double> m_time_Limit;
    std::optional<long long> m_max_States;
    sSolveSettings m_settings;
    bool m_verbose;
};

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
    if (request.m_time_Limit && !(*request.m_time_Limit >= 0))
    {
        raise_ValueError("time_limit must be None or at least 0 seconds");
    }
    if (request.m_max_States && *request.m_max_States < 0)
    {
        raise_ValueError("max_states must be None or at least 0");
    }
}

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
    default:
        raise_NoSolution(algorithm + " found no solution within its limits", "gave_up");
    }
}

std::shared_ptr<sPyPlan> solve(const std::shared_ptr<sPyInstance>& instance, const sSolveRequest& request)
{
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

    std::unique_ptr<sAstarHeuristic> heuristic = heuristic_row->m_make();
    sSolveSettings settings = request.m_settings;
    settings.m_heuristic = heuristic.get();
    std::unique_ptr<sMultirobotSolver> solver = algorithm->m_make(settings);
    sSearchLimits limits;
    limits.m_deadline = sDeadline::after(request.m_time_Limit ? *request.m_time_Limit : -1.0);
    limits.m_max_States = request.m_max_States ? static_cast<sUInt_64>(*request.m_max_States) : 0;
    solver->set_Limits(limits);

    sMultirobotSolution solution;
    bool solved = false;
    sRun_Interruptible([&]() {
        solver->setup_Instance(instance->get_Instance());
        solved = solver->solve_Instance(solution);
    }, !request.m_verbose);
    if (!solved || solver->get_Outcome() == sSearchOutcome::INTERRUPTED)
    {
        raise_Unsolved(algorithm->m_name, solved ? sSearchOutcome::INTERRUPTED : solver->get_Outcome());
    }
    return sMake_CheckedPlan(instance, std::move(solution), algorithm->m_name);
}

} // namespace

void bind_Solve(py::module_& module)
{
    module.attr("ALGORITHMS") = sNames_Of(sAlgorithms());
    module.attr("DEFAULT_ALGORITHM") = sAlgorithms().front().m_name;
    module.attr("HEURISTICS") = sNames_Of(sHeuristics());

    static const std::string doc =
        "Plan the instance with a search algorithm and return the Plan, checked move by move.\n\n"
        "algorithm: None for the default (DEFAULT_ALGORITHM), or one of:" + sDescribe_Rows(sAlgorithms()) +
        "\nheuristic: the estimate of the A*-family searches, one of:" + sDescribe_Rows(sHeuristics()) +
        "\ntime_limit: seconds, None for none; max_states: most states a search may keep, None for no cap "
        "(for the algorithms that honour them). window, iterations, depth_limit: as `mrp solve`. "
        "verbose: let the library print its progress lines on standard output.\n\n"
        "Runs without the GIL. Ctrl-C raises KeyboardInterrupt once the search stops: at once for the "
        "algorithms that check for interruptions, else when they end. Raises NoSolutionError when the search "
        "ends without a plan (its outcome tells why), ValueError for a bad argument.";
    module.def(
        "solve",
        [](const std::shared_ptr<sPyInstance>& instance, const std::optional<std::string>& algorithm,
           std::optional<double> time_limit, std::optional<long long> max_states, const std::string& heuristic,
           sInt_32 window, sInt_32 iterations, sInt_32 depth_limit, bool verbose) {
            sSolveRequest request;
            request.m_algorithm = algorithm.value_or("");
            request.m_heuristic = heuristic;
            request.m_time_Limit = time_limit;
            request.m_max_States = max_states;
            request.m_settings.m_window = window;
            request.m_settings.m_iterations = iterations;
            request.m_settings.m_depth_Limit = depth_limit;
            request.m_verbose = verbose;
            if (algorithm && algorithm->empty())
            {
                raise_ValueError("unknown algorithm '' (one of " + sList_Names(sAlgorithms()) + ")");
            }
            return solve(instance, request);
        },
        py::arg("instance"), py::arg("algorithm") = py::none(), py::kw_only(), py::arg("time_limit") = py::none(),
        py::arg("max_states") = py::none(), py::arg("heuristic") = "distance", py::arg("window") = 32,
        py::arg("iterations") = 10000, py::arg("depth_limit") = 64, py::arg("verbose") = false, doc.c_str());
}

} // namespace python
} // namespace sMovra
