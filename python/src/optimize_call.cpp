/*
 * Turns the arguments of one optimize() call into a shorter, checked plan. The binding packs the
 * keywords into a request and runs optimize() inside the memory limit. There the names and ranges
 * are settled first, then the input plan is checked, and only then does the compressor start on a
 * helper thread. What the run reports decides between an exception and a result; the
 * whole-instance method may go through a cost stage before the plan is built. The exceptions are
 * raised on the calling thread, which holds the GIL again by then.
 */
#include "optimize_call.h"

#include "choices/solver_table.h"
#include "cost_stage.h"
#include "interruptible_call.h"
#include "memory_limit_keyword.h"
#include "plan_object.h"
#include "python_errors.h"
#include "sat_solver_choice.h"
#include "table_lookup.h"

#include <pybind11/stl.h>

#include <climits>
#include <cmath>
#include <optional>

namespace py = pybind11;

namespace sMovra
{
namespace python
{

namespace
{

// mrp optimize's defaults.
const char* const DEFAULT_METHOD = "optimize";
const char* const DEFAULT_ENCODING = "heuristic-differential";
// The whole-instance search writes the formulas made for it unless told otherwise.
const char* const OPTIMAL_METHOD = "optimal";
const char* const OPTIMAL_ENCODING = "direct";

// The keyword arguments of one call. The binding fills this by position in a brace initialiser, so
// the order of the fields must match the order there: swapping m_makespan_Limit with m_corridor,
// or m_verbose with m_certify, would still compile and quietly exchange their values.
struct sOptimizeRequest
{
    std::string m_method;
    sInt_32 m_threads;
    std::string m_sat_Solver;
    std::optional<std::string> m_encoding;
    sInt_32 m_makespan_Limit;
    sInt_32 m_corridor;
    std::optional<sInt_32> m_cpu_Limit;
    std::optional<double> m_time_Limit;
    std::string m_objective;
    bool m_verbose;
    bool m_certify;
};

// Raises ValueError for the first number out of range, so with several bad values the order of the
// tests decides which one the caller hears about.
void check_Request(const sOptimizeRequest& request)
{
    if (request.m_threads < 1 || request.m_threads > 256)
    {
        raise_ValueError("threads must be from 1 to 256");
    }
    if (request.m_makespan_Limit < 1)
    {
        raise_ValueError("makespan_limit must be at least 1");
    }
    if (request.m_corridor < -1)
    {
        raise_ValueError("corridor must be at least -1 (full formula only)");
    }
    if (request.m_cpu_Limit && *request.m_cpu_Limit < 0)
    {
        raise_ValueError("cpu_limit must be None or at least 0 seconds");
    }
    // The negated comparison also refuses NaN, for which a plain "less than 0" would be false and
    // let it through.
    if (request.m_time_Limit && !(*request.m_time_Limit >= 0))
    {
        raise_ValueError("time_limit must be None or at least 0 seconds");
    }
}

// An encoding that the caller names wins for every method. Without one the method decides:
// "optimal" gets "direct", and "auto" choices do not exist, so any other method gets
// "heuristic-differential".
const sNamedEncoding& find_Encoding(const sOptimizeRequest& request)
{
    const std::string name =
        request.m_encoding.value_or(request.m_method == OPTIMAL_METHOD ? OPTIMAL_ENCODING : DEFAULT_ENCODING);
    const sNamedEncoding* encoding = sFind_CompressorEncoding(name);
    if (encoding == nullptr)
    {
        raise_ValueError("unknown encoding '" + name + "' (one of " + sJoin_EncodingNames(", ") + ")");
    }
    return *encoding;
}

// Does the work of one call, with the GIL held on entry. Cheap checks of names and numbers come
// before the check of the plan, and no folder or solver run is started until all of them have
// passed.
std::shared_ptr<sPyPlan> optimize(const std::shared_ptr<sPyInstance>& instance, const sPyPlan& plan,
                                  const sOptimizeRequest& request)
{
    // pybind11 hands None over as an empty shared_ptr, so this must come before the first
    // dereference.
    if (!instance)
    {
        raise_ValueError("optimize needs an instance");
    }
    const sOptimizationMethod* method = sFind_OptimizationMethod(request.m_method);
    if (method == nullptr)
    {
        raise_ValueError("unknown method '" + request.m_method + "' (one of " + sJoin_MethodNames(", ") + ")");
    }
    const sNamedEncoding& encoding = find_Encoding(request);
    check_Request(request);
    const sCostObjective objective = sParse_Objective(request.m_objective, request.m_method == OPTIMAL_METHOD);
    const sSATSolverChoice solver = sChoose_SATSolver(request.m_sat_Solver);
    // The plan is checked against the instance given to this call, which need not be the one the
    // plan was made for.
    const std::string fault = sFind_Fault(*instance, plan.m_solution);
    if (!fault.empty())
    {
        raise_InvalidPlan(plan.m_name, fault);
    }

    // No limit is carried as -1. The pass timeout takes whole seconds, so it is rounded up: 0.5
    // becomes 1 and 2.2 becomes 3. No limit, infinity and values from INT_MAX upwards become
    // INT_MAX, because converting a double that does not fit into an integer is undefined.
    const double time_limit = request.m_time_Limit ? *request.m_time_Limit : -1.0;
    const sInt_32 pass_timeout = time_limit < 0 || time_limit >= INT_MAX ? INT_MAX : sInt_32(std::ceil(time_limit));
    sMultirobotSolutionCompressor compressor(solver.m_path, request.m_cpu_Limit.value_or(-1), pass_timeout,
                                             request.m_makespan_Limit, request.m_threads, encoding.m_encoding);
    compressor.m_sat_Backend = solver.m_backend;
    // The deadline gets the limit unrounded. It is one point in time, handed on to the cost stage
    // below as well, so both stages draw on the same allowance.
    compressor.m_deadline = sDeadline::after(time_limit);
    compressor.m_stop_At_LowerBound = true;
    compressor.m_stop_At_Unreadable = true;
    // With a method other than "optimal", certify is dropped without an error.
    const bool certify = request.m_certify && request.m_method == OPTIMAL_METHOD;
    // The folder has to outlive the solver runs that use it. As a local object it goes when this
    // function returns or throws. A null pointer means that no folder was made, and the compressor
    // then gets an empty path.
    const std::unique_ptr<sPrivateFolder> folder = sMake_WorkingFolder(solver, certify);
    compressor.m_working_Folder = folder ? folder->get_Path() : "";

    sOptimizationRun run;
    run.m_corridor = request.m_corridor;
    run.m_certify = certify;
    sMultirobotSolution optimized;
    sInt_32 code = 0;
    // Capturing locals by reference works because the call does not return or throw before its
    // helper thread has finished. The last argument asks for quiet, hence the negation of verbose.
    sRun_Interruptible([&]() {
        code = sRun_OptimizationMethod(*method, compressor, instance->get_Instance(), plan.m_solution, optimized, run);
    }, !request.m_verbose);
    // The specific reasons are tested before the status code, so that an interruption or an
    // unreadable answer is reported as such and not as a general failure of the method.
    if (run.m_stop_Reason == sStopReason::INTERRUPT)
    {
        raise_KeyboardInterrupt();
    }
    if (run.m_has_Unreadable)
    {
        raise_Unreadable(request.m_sat_Solver, run.m_unreadable);
    }
    if (code != 0)
    {
        raise_Status(std::string(method->m_name) + " failed", code);
    }
    sPlanCostFacts facts;
    // The cost stage follows only a whole-instance search that ran to its end. In the other cases
    // facts keeps its defaults: an empty objective and -1 for both sums.
    if (request.m_method == OPTIMAL_METHOD && run.m_stop_Reason == sStopReason::NONE)
    {
        sRun_CostStage(objective, instance->get_Instance(), optimized, run.m_proven_Optimal,
                       request.m_cpu_Limit.value_or(-1), compressor.m_deadline, request.m_verbose, facts);
    }
    // The solution is moved into the new plan, so optimized must not be read after this line. The
    // result passes the plan check too, and a faulty one raises RuntimeError.
    std::shared_ptr<sPyPlan> made = sMake_CheckedPlan(instance, std::move(optimized), method->m_name, run.m_proven_Optimal);
    made->m_cost_Facts = facts;
    made->m_certified_By = run.m_certified_By;
    return made;
}

} // namespace

void bind_Optimize(py::module_& module)
{
    // Both lists, like the names in the documentation below, come from the tables, so a new row
    // shows up in Python without a change here.
    module.attr("METHODS") = sNames_Of(sOptimizationMethods());
    module.attr("ENCODINGS") = sNames_Of(sCompressorEncodings());

    static const std::string doc =
        "Shorten a valid plan with a SAT solver and return the new Plan (never longer than the input, checked "
        "move by move). The window methods ask whether stretches of the plan fit into fewer steps; "
        "\"optimal\" searches the whole instance between its lower bound and the plan's makespan, and the "
        "plan's proven_optimal tells whether nothing shorter exists. A plan as short as the lower bound comes "
        "back at once.\n\n"
        "method: one of:" + sDescribe_Rows(sOptimizationMethods()) +
        "\nthreads: above 1 the multithreaded variant of the method (for optimal: makespans probed at once). "
        "sat_solver: \"builtin\" (linked in, no files; the default), or a program with minisat's command line and result "
        "file, found on PATH unless the name holds a '/'. encoding: the SAT encoding, one of " +
        sJoin_EncodingNames(", ") + "; None for " + OPTIMAL_ENCODING + " with optimal, " + DEFAULT_ENCODING +
        " otherwise. makespan_limit: the longest stretch one SAT question may ask for. corridor (optimal): "
        "extra steps per robot in the widest corridor formula tried before the full one at each makespan "
        "(after 0 and 2), -1 for the full formula only. "
        "certify (optimal): confirm the optimality proof by a second solver (minisat beside builtin, builtin "
        "beside a program; plan.certified_by names it). "
        "objective (optimal): what to minimise, one of " + sJoin_ObjectiveNames(", ") + " (the sums of costs "
        "with the linked solver, also below the makespan bound; the plan's objective, proven_optimal and "
        "proven_sum_of_costs tell what was proven). cpu_limit: CPU seconds per solver run, None for none. time_limit: wall-clock seconds for the whole "
        "call, None for none; when it passes, the best plan found so far is returned. " + sDescribe_MemoryLimit() +
        ". verbose: let the library print its progress lines on standard output.\n\n"
        "A solver program's working files live in a private folder under tempfile.gettempdir(), removed when "
        "the call ends, so calls on several threads never meet. Runs without the GIL; Ctrl-C kills the solver "
        "and raises KeyboardInterrupt. Raises InvalidPlanError for an invalid input plan, MemoryError when memory "
        "runs out (naming the limit), FileNotFoundError for "
        "a solver that is not there, RuntimeError at the first solver answer that cannot be read (naming the "
        "solver's command and the start of its result file) and when the compressor fails.";
    // Instance, plan and method may be given by position; everything after them must be named. The
    // defaults here and the parameters of the lambda have to stay in the same order.
    module.def(
        "optimize",
        [](const std::shared_ptr<sPyInstance>& instance, const std::shared_ptr<sPyPlan>& plan,
           const std::string& method, sInt_32 threads, const std::string& sat_solver,
           const std::optional<std::string>& encoding, sInt_32 makespan_limit, sInt_32 corridor,
           std::optional<sInt_32> cpu_limit, std::optional<double> time_limit, const std::string& objective,
           bool verbose, bool certify, std::optional<long long> memory_limit) {
            // Tested here because the plan is dereferenced for the call below; the instance is
            // passed on as a pointer and tested in optimize().
            if (!plan)
            {
                raise_ValueError("optimize needs a plan");
            }
            const sOptimizeRequest request = {method,    threads,    sat_solver, encoding, makespan_limit,
                                              corridor,  cpu_limit,  time_limit, objective, verbose, certify};
            std::shared_ptr<sPyPlan> optimized;
            // The work returns nothing, so the plan comes out through the captured variable. The
            // limit's bounds are checked before the work starts, so a bad memory_limit is reported
            // ahead of a bad method.
            sRun_WithinMemoryLimit(memory_limit, [&]() { optimized = optimize(instance, *plan, request); });
            return optimized;
        },
        py::arg("instance"), py::arg("plan"), py::arg("method") = DEFAULT_METHOD, py::kw_only(),
        py::arg("threads") = 1, py::arg("sat_solver") = sDEFAULT_SAT_SOLVER, py::arg("encoding") = py::none(),
        py::arg("makespan_limit") = 6, py::arg("corridor") = 6, py::arg("cpu_limit") = py::none(),
        py::arg("time_limit") = py::none(), py::arg("objective") = sName_Of(sCostObjective::MAKESPAN),
        py::arg("verbose") = false, py::arg("certify") = false, py::arg("memory_limit") = py::none(), doc.c_str());
}

} // namespace python
} // namespace sMovra
