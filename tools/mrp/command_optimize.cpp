// mrp optimize: make a solution shorter with a SAT solver program.

#include "compressor/solution_compressor.h"
#include "foundation/phase_statistics.h"
#include "tools/mrp/sat_solving.h"
#include "tools/mrp/tool_support.h"
#include "tools/mrp/working_directory.h"

namespace sMovra
{
namespace mrp
{

namespace
{

const char* const ENCODING_NAMES =
    "inverse|advanced|differential|bijection|heuristic-differential|heuristic-bijection|direct";

struct NamedEncoding
{
    const char* name;
    sMultirobotSolutionCompressor::Encoding encoding;
};

const NamedEncoding ENCODINGS[] = {
    {"inverse", sMultirobotSolutionCompressor::ENCODING_INVERSE},
    {"advanced", sMultirobotSolutionCompressor::ENCODING_ADVANCED},
    {"differential", sMultirobotSolutionCompressor::ENCODING_DIFFERENTIAL},
    {"bijection", sMultirobotSolutionCompressor::ENCODING_BIJECTION},
    {"heuristic-differential", sMultirobotSolutionCompressor::ENCODING_HEURISTIC_DIFFERENTIAL},
    {"heuristic-bijection", sMultirobotSolutionCompressor::ENCODING_HEURISTIC_BIJECTION},
    {"direct", sMultirobotSolutionCompressor::ENCODING_DIRECT},
};

// The option table accepts only the names above.
sMultirobotSolutionCompressor::Encoding encoding_Named(const std::string& name)
{
    for (const NamedEncoding& entry : ENCODINGS)
    {
        if (name == entry.name)
        {
            return entry.encoding;
        }
    }
    return sMultirobotSolutionCompressor::ENCODING_INVERSE;
}

// Runs the chosen procedure; the multithreaded variant when threads > 1 and
// the method has one.
sInt_32 run_Method(sMultirobotSolutionCompressor& compressor, const std::string& method, bool threaded,
                   const sMultirobotInstance& instance, const sMultirobotSolution& input,
                   sMultirobotSolution& output)
{
    const sRobotArrangement& initial = instance.m_initial_arrangement;
    const sUndirectedGraph& graph = instance.m_environment;
    if (method == "shorten")
    {
        return threaded ? compressor.shorten_Solution_mt(initial, input, graph, output)
                        : compressor.shorten_Solution(initial, input, graph, output, -1);
    }
    if (method == "prime-shorten")
    {
        return threaded ? compressor.primeShorten_Solution_mt(initial, input, graph, output)
                        : compressor.primeShorten_Solution(initial, input, graph, output, -1);
    }
    if (method == "prime-optimize")
    {
        return threaded ? compressor.primeOptimize_Solution_mt(initial, input, graph, output)
                        : compressor.primeOptimize_Solution(initial, input, graph, output);
    }
    if (method == "compress")
    {
        return compressor.compress_Solution(initial, input, graph, output);
    }
    if (method == "deflate")
    {
        return threaded ? compressor.deflate_Solution_mt(initial, input, graph, output)
                        : compressor.deflate_Solution(initial, input, graph, output);
    }
    return threaded ? compressor.optimize_Solution_mt(initial, input, graph, output)
                    : compressor.optimize_Solution(initial, input, graph, output);
}

int run_Optimize(const ParsedOptions& options)
{
    const double start_wall = sGet_WC_Seconds(), start_cpu = sGet_CPU_Seconds();
    const std::string instance_file = options.m_positional[0];
    const std::string solution_file = options.m_positional[1];
    const std::string output = sAbsolute_Path(options.get_Text("output"));
    sGridInstance grid;
    sMultirobotSolution input;
    if (!load_Instance(instance_file, grid) || !load_Solution(solution_file, input) ||
        !check_Plan(grid.m_instance, input, solution_file))
    {
        return EXIT_FAILED;
    }
    const std::string method = options.get_Text("method");
    const sInt_32 threads = static_cast<sInt_32>(options.get_Integer("threads"));
    if (method == "compress" && threads > 1)
    {
        report_Progress("compress has no multithreaded variant; it runs on one thread");
    }
    // The optimal search writes the direct formulas unless told otherwise.
    const bool optimal = method == "optimal";
    const std::string encoding = optimal && !options.is_Given("encoding") ? "direct" : options.get_Text("encoding");
    sMultirobotSolutionCompressor compressor(options.get_Text("sat-solver"),
                                             static_cast<sInt_32>(options.get_Integer("cpu-limit")),
                                             static_cast<sInt_32>(options.get_Integer("timeout")),
                                             static_cast<sInt_32>(options.get_Integer("makespan-limit")),
                                             threads, encoding_Named(encoding));
    if (!setup_SATSolver(options.get_Text("sat-solver"), compressor))
    {
        return EXIT_FAILED;
    }
    report_Progress(method + " of " + solution_file + " (makespan " + std::to_string(input.get_StepCount()) +
                    ") with " + compressor.m_sat_Solver_Path + " on " + std::to_string(threads) + " thread(s)");
    sMultirobotSolution optimized;
    sOptimalSearchResult optimal_result;
    sInt_32 result;
    {
        sScopedWorkingDirectory working_directory;
        if (!working_directory.is_Ready())
        {
            return report_Error(working_directory.get_Path().empty() ? std::string("/tmp")
                                                                     : working_directory.get_Path(),
                                "cannot create the compressor's working directory");
        }
        if (optimal)
        {
            result = run_OptimalImprovement(compressor, static_cast<sInt_32>(options.get_Integer("corridor")),
                                            threads, grid.m_instance, input, optimal_result);
            optimized = optimal_result.m_solution;
        }
        else
        {
            result = run_Method(compressor, method, threads > 1, grid.m_instance, input, optimized);
        }
    }
    if (result != 0)
    {
        return report_Error(solution_file,
                            method + " failed (compressor code " + std::to_string(result) + ")");
    }
    if (!check_Plan(grid.m_instance, optimized, output))
    {
        return EXIT_FAILED;
    }
    if (optimized.to_File_multirobot(output) != 0)
    {
        return report_Error(output, "cannot write the solution file");
    }
    const int lower_bound = calc_LowerBound(grid.m_instance);
    report_Progress("wrote " + options.get_Text("output") + ": makespan " + std::to_string(input.get_StepCount()) +
                    " -> " + (optimal ? describe_Optimality(optimal_result) : std::to_string(optimized.get_StepCount())) +
                    ", lower bound " + std::to_string(lower_bound));
    if (options.get_Flag("json"))
    {
        print_JsonSummary("optimize", optimized, lower_bound, start_wall, start_cpu,
                          optimal ? int(optimal_result.m_proven_Optimal) : -1);
    }
    return EXIT_OK;
}

} // namespace

Command optimize_Command()
{
    return {{"optimize",
             "INSTANCE SOLUTION",
             2,
             2,
             "Shorten a solution by asking a SAT solver whether stretches fit into fewer steps.",
             {
                 {"method", 'm', OptionKind::Choice, "optimize", 0, 0,
                  "shorten|prime-shorten|optimize|prime-optimize|compress|deflate|optimal", "procedure"},
                 {"threads", 't', OptionKind::Integer, "1", 1, 256, nullptr,
                  "worker threads (above 1: the multithreaded variant)"},
                 {"encoding", 'e', OptionKind::Choice, "heuristic-differential", 0, 0, ENCODING_NAMES,
                  "SAT encoding (the default writes the smallest formulas)"},
                 {"sat-solver", 0, OptionKind::Text, "minisat", 0, 0, nullptr,
                  "SAT solver program (minisat's command line and result file), or builtin"},
                 {"corridor", 0, OptionKind::Integer, "6", -1, 100000, nullptr,
                  "optimal: extra steps per robot in the formula tried first (-1: full formula only)"},
                 {"cpu-limit", 0, OptionKind::Integer, "-1", -1, 1000000, nullptr,
                  "CPU seconds per solver run (-1: no limit)"},
                 {"timeout", 0, OptionKind::Integer, "300", 0, 100000000, nullptr,
                  "seconds after which no further pass starts"},
                 {"makespan-limit", 0, OptionKind::Integer, "6", 1, 100000, nullptr,
                  "longest stretch one SAT attempt may ask for"},
                 {"output", 'o', OptionKind::Text, "optimized.txt", 0, 0, nullptr, "solution file to write"},
                 {"json", 0, OptionKind::Flag, nullptr, 0, 0, nullptr, "add one JSON summary line"},
             }},
            run_Optimize};
}

} // namespace mrp
} // namespace sMovra
