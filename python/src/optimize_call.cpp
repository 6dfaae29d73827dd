#include "optimize_call.h"

#include "interruptible_call.h"
#include "optimization_table.h"
#include "plan_object.h"
#include "private_folder.h"
#include "python_errors.h"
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

struct sOptimizeRequest
{
    std::string m_method;
    sInt_32 m_threads;
    std::string m_sat_Solver;
    std::string m_encoding;
    sInt_32 m_makespan_Limit;
    std::optional<sInt_32> m_cpu_Limit;
    std::optional<double> m_time_Limit;
    bool m_verbose;
};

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
    if (request.m_cpu_Limit && *request.m_cpu_Limit < 0)
    {
        raise_ValueError("cpu_limit must be None or at least 0 seconds");
    }
    if (request.m_time_Limit && !(*request.m_time_Limit >= 0))
    {
        raise_ValueError("time_limit must be None or at least 0 seconds");
    }
}

// The solver program's absolute path: a name with a '/' as it is, any other
// name looked up on PATH.
std::string find_Solver(const std::string& name)
{
    const py::object found = py::module_::import("shutil").attr("which")(name);
    if (name.empty() || found.is_none())
    {
        raise_FileNotFound(name + ": SAT solver program not found (looked on PATH)");
    }
    return py::module_::import("os").attr("path").attr("abspath")(found).cast<std::string>();
}

std::string temporary_Folder()
{
    return py::module_::import("tempfile").attr("gettempdir")().cast<std::string>();
}

std::shared_ptr<sPyPlan> optimize(const std::shared_ptr<sPyInstance>& instance, const sPyPlan& plan,
                                  const sOptimizeRequest& request)
{
    if (!instance)
    {
        raise_ValueError("optimize needs an instance");
    }
    const sOptimizationMethod* method = sFind_OptimizationMethod(request.m_method);
    if (method == nullptr)
    {
        raise_ValueError("unknown method '" + request.m_method + "' (one of " + sList_Names(sOptimizationMethods()) +
                         ")");
    }
    const sNamedEncoding* encoding = sFind_Encoding(request.m_encoding);
    if (encoding == nullptr)
    {
        raise_ValueError("unknown encoding '" + request.m_encoding + "' (one of " + sList_Names(sNamedEncodings()) +
                         ")");
    }
    check_Request(request);
    const std::string solver_path = find_Solver(request.m_sat_Solver);
    const std::string fault = sFind_Fault(*instance, plan.m_solution);
    if (!fault.empty())
    {
        raise_InvalidPlan(plan.m_name, fault);
    }

    const double time_limit = request.m_time_Limit ? *request.m_time_Limit : -1.0;
    const sInt_32 pass_timeout = time_limit < 0 || time_limit >= INT_MAX ? INT_MAX : sInt_32(std::ceil(time_limit));
    sMultirobotSolutionCompressor compressor(solver_path, request.m_cpu_Limit.value_or(-1), pass_timeout,
                                             request.m_makespan_Limit, request.m_threads, encoding->m_encoding);
    compressor.m_deadline = sDeadline::after(time_limit);
    const sPrivateFolder folder(temporary_Folder());
    if (!folder.is_Ready())
    {
        raise_OSError(temporary_Folder() + ": cannot create the compressor's working folder");
    }
    compressor.m_working_Folder = folder.get_Path();

    const sCompressorProcedure procedure =
        request.m_threads > 1 && method->m_threaded != nullptr ? method->m_threaded : method->m_single;
    sMultirobotSolution optimized;
    sInt_32 code = 0;
    sRun_Interruptible([&]() { code = procedure(compressor, instance->get_Instance(), plan.m_solution, optimized); },
                       !request.m_verbose);
    if (compressor.get_StopReason() == sStopReason::INTERRUPT)
    {
        raise_KeyboardInterrupt();
    }
    if (code != 0)
    {
        raise_Status(std::string(method->m_name) + " failed", code);
    }
    return sMake_CheckedPlan(instance, std::move(optimized), method->m_name);
}

} // namespace

void bind_Optimize(py::module_& module)
{
    module.attr("METHODS") = sNames_Of(sOptimizationMethods());
    module.attr("ENCODINGS") = sNames_Of(sNamedEncodings());

    static const std::string doc =
        "Shorten a valid plan by asking a SAT solver program whether stretches of it fit into fewer steps, "
        "and return the new Plan (never longer than the input, checked move by move).\n\n"
        "method: one of:" + sDescribe_Rows(sOptimizationMethods()) +
        "\nthreads: above 1 the multithreaded variant of the method. sat_solver: the solver program, found on "
        "PATH unless the name holds a '/' (minisat's command line and result file). encoding: the SAT "
        "encoding, one of " + sList_Names(sNamedEncodings()) +
        ". makespan_limit: the longest stretch one SAT question may ask for. cpu_limit: CPU seconds per "
        "solver run, None for none. time_limit: wall-clock seconds for the whole call, None for none; when it "
        "passes, the best plan found so far is returned. verbose: let the library print its progress lines "
        "on standard output.\n\n"
        "The solver's working files live in a private folder under tempfile.gettempdir(), removed when the "
        "call ends, so calls on several threads never meet. Runs without the GIL; Ctrl-C kills the solver "
        "and raises KeyboardInterrupt. Raises InvalidPlanError for an invalid input plan, "
        "FileNotFoundError for a solver that is not there, RuntimeError when the compressor fails.";
    module.def(
        "optimize",
        [](const std::shared_ptr<sPyInstance>& instance, const std::shared_ptr<sPyPlan>& plan,
           const std::string& method, sInt_32 threads, const std::string& sat_solver, const std::string& encoding,
           sInt_32 makespan_limit, std::optional<sInt_32> cpu_limit, std::optional<double> time_limit,
           bool verbose) {
            if (!plan)
            {
                raise_ValueError("optimize needs a plan");
            }
            const sOptimizeRequest request = {method,         threads,   sat_solver, encoding,
                                              makespan_limit, cpu_limit, time_limit, verbose};
            return optimize(instance, *plan, request);
        },
        py::arg("instance"), py::arg("plan"), py::arg("method") = sOptimizationMethods().front().m_name,
        py::kw_only(), py::arg("threads") = 1, py::arg("sat_solver") = "minisat",
        py::arg("encoding") = sNamedEncodings().front().m_name, py::arg("makespan_limit") = 6,
        py::arg("cpu_limit") = py::none(), py::arg("time_limit") = py::none(), py::arg("verbose") = false,
        doc.c_str());
}

} // namespace python
} // namespace sMovra
