// mrp optimize: make a solution shorter with a SAT solver program.

#include "compressor/solution_compressor.h"
#include "compressor/status_text.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/sat_solving.h"
#include "tools/mrp/tool_support.h"
#include "tools/mrp/working_directory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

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

// The start of a result file for a message: printable characters as they
// are, the others escaped, "..." when there may be more.
std::string show_Bytes(const std::string& bytes)
{
    std::string shown;
    for (unsigned char c : bytes)
    {
        if (c == '\n')
        {
            shown += "\\n";
        }
        else if (c == '"' || c == '\\')
        {
            shown += '\\';
            shown += static_cast<char>(c);
        }
        else if (c >= 0x20 && c < 0x7f)
        {
            shown += static_cast<char>(c);
        }
        else
        {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\x%02x", c);
            shown += escape;
        }
    }
    if (bytes.size() >= static_cast<size_t>(sMultirobotSolutionCompressor::UNREADABLE_BYTES_LIMIT))
    {
        shown += "...";
    }
    return shown;
}

int report_Unreadable(const std::string& solver, const sMultirobotSolutionCompressor::UnreadableResult& result)
{
    const std::string what = result.m_file_Missing ? "wrote no result file"
                             : result.m_first_Bytes.empty()
                                 ? "wrote an empty result file"
                                 : "wrote \"" + show_Bytes(result.m_first_Bytes) + "\" into its result file";
    return report_Error(solver, "the SAT solver's answer cannot be read: '" + result.m_command + "' " + what +
                                    "; minisat's protocol puts SAT, UNSAT or INDET first in that file "
                                    "(for cadical use --sat-solver tools/cadical-as-minisat.sh)");
}

bool is_Better(const sMultirobotSolution& candidate, const sMultirobotSolution& input)
{
    return candidate.get_StepCount() < input.get_StepCount() ||
           (candidate.get_StepCount() == input.get_StepCount() && candidate.get_MoveCount() < input.get_MoveCount());
}

int write_Plan(const sMultirobotSolution& plan, const std::string& output, const std::string& shown_name)
{
    if (!write_Output(output, "solution file",
                      [&](const std::string& file) { return plan.to_File_multirobot(file) == 0; }))
    {
        return EXIT_FAILED;
    }
    current_Report().m_output = shown_name;
    return EXIT_OK;
}

std::string describe_Change(const sMultirobotSolution& input, const sMultirobotSolution& plan)
{
    return "makespan " + std::to_string(input.get_StepCount()) + " -> " + std::to_string(plan.get_StepCount());
}

// After an interruption the best plan so far is written only where the user
// named the file and only when it gains on the input.
int finish_Interrupted(const ParsedOptions& options, const sMultirobotSolution& input,
                       const sMultirobotSolution& optimized, const std::string& output)
{
    RunReport& report = current_Report();
    const std::string name = options.get_Text("output");
    std::string message = describe_Interruption();
    if (!is_Better(optimized, input))
    {
        message += "; no plan better than the input was found, nothing written";
    }
    else if (!options.is_Given("output"))
    {
        message += "; a better plan (" + describe_Change(input, optimized) + ") was found but not written (no -o)";
    }
    else if (write_Plan(optimized, output, name) == EXIT_OK)
    {
        message += "; wrote the best plan so far to " + name + " (" + describe_Change(input, optimized) + ")";
    }
    report.m_message = message;
    report_Note(message);
    return EXIT_FAILED;
}

int run_Optimize(const ParsedOptions& options)
{
    // Everything below polls for a stop or is quick, so a signal may leave it
    // to end with the best plan so far.
    PollingScope polling;
    RunReport& report = current_Report();
    const std::string instance_file = options.m_positional[0];
    const std::string solution_file = options.m_positional[1];
    if (const int fault = check_Outputs(options.m_positional, {{"output", options.get_Text("output")}}))
    {
        return fault;
    }
    const std::string output_name = options.get_Text("output");
    const std::string output = sAbsolute_Path(output_name);
    const std::string method = options.get_Text("method");
    report.m_method = method;
    // The optimal search writes the direct formulas unless told otherwise.
    const bool optimal = method == "optimal";
    const std::string encoding = optimal && !options.is_Given("encoding") ? "direct" : options.get_Text("encoding");
    report.m_encoding = encoding;
    report.m_backend = options.get_Text("sat-solver");
    const bool builtin = options.get_Text("sat-solver") == BUILTIN_SAT_SOLVER;
    const std::string solver_path = builtin ? std::string(BUILTIN_SAT_SOLVER) : sFind_Program(options.get_Text("sat-solver"));
    if (solver_path.empty())
    {
        return report_Error(options.get_Text("sat-solver"), "SAT solver program not found (looked on PATH)");
    }
    sGridInstance grid;
    sMultirobotSolution input;
    if (!load_Instance(instance_file, grid) || !load_Solution(solution_file, input) ||
        !check_Plan(grid.m_instance, input, solution_file))
    {
        return EXIT_FAILED;
    }
    report.m_makespan_before = input.get_StepCount();
    const int lower_bound = calc_LowerBound(grid.m_instance);
    if (input.get_StepCount() <= lower_bound)
    {
        note_Plan(grid.m_instance, input);
        report.m_message = "already optimal (lower bound " + std::to_string(lower_bound) + ")";
        report_Progress(solution_file + ": " + report.m_message + "; wrote it unchanged to " + output_name);
        return write_Plan(input, output, output_name);
    }
    const sInt_32 threads = static_cast<sInt_32>(options.get_Integer("threads"));
    if (method == "compress" && threads > 1)
    {
        report_Progress("compress has no multithreaded variant; it runs on one thread");
    }
    const double time_limit = options.get_Real("time-limit");
    sMultirobotSolutionCompressor compressor(
        solver_path, static_cast<sInt_32>(options.get_Integer("cpu-limit")),
        time_limit > 0 ? static_cast<sInt_32>(std::ceil(std::min(time_limit, 2e9))) : INT32_MAX,
        static_cast<sInt_32>(options.get_Integer("makespan-limit")), threads, encoding_Named(encoding));
    if (builtin)
    {
        compressor.m_sat_Backend = sMultirobotSolutionCompressor::BACKEND_BUILTIN;
    }
    compressor.m_deadline = command_Deadline();
    compressor.m_stop_At_LowerBound = true;
    compressor.m_stop_At_Unreadable = true;
    report_Progress(method + " of " + solution_file + " (makespan " + std::to_string(input.get_StepCount()) +
                    ", lower bound " + std::to_string(lower_bound) + ") with " + solver_path + " on " +
                    std::to_string(threads) + " thread(s)");
    sMultirobotSolution optimized;
    sOptimalSearchResult optimal_result;
    sStopReason stop = sStopReason::NONE;
    sMultirobotSolutionCompressor::UnreadableResult unreadable;
    bool has_Unreadable = false;
    sInt_32 result;
    {
        sScopedWorkingDirectory working_directory;
        if (!working_directory.is_Ready())
        {
            return report_Error(working_directory.get_Base(),
                                "cannot create the compressor's working folder there (" +
                                    working_directory.get_Failure() + "); set TMPDIR to a writable folder");
        }
        LibraryOutputScope library_output;
        if (optimal)
        {
            sOptimalSearchOptions search_options;
            search_options.m_corridor = static_cast<sInt_32>(options.get_Integer("corridor"));
            search_options.m_thread_Count = threads;
            sOptimalMakespanSearch search(compressor, search_options);
            result = search.improve_Solution(grid.m_instance, input, optimal_result);
            optimized = optimal_result.m_solution;
            stop = search.get_StopReason();
            has_Unreadable = search.get_UnreadableResult(unreadable);
        }
        else
        {
            result = run_Method(compressor, method, threads > 1, grid.m_instance, input, optimized);
            stop = compressor.get_StopReason();
            has_Unreadable = compressor.get_UnreadableResult(unreadable);
        }
    }
    if (has_Unreadable)
    {
        return report_Unreadable(options.get_Text("sat-solver"), unreadable);
    }
    if (result != 0)
    {
        return report_Error(solution_file, method + " failed: " + sDescribe_Status(result));
    }
    if (!check_Plan(grid.m_instance, optimized, output_name))
    {
        return EXIT_FAILED;
    }
    note_Plan(grid.m_instance, optimized);
    if (optimal)
    {
        report.m_proven_optimal = optimal_result.m_proven_Optimal ? 1 : 0;
    }
    if (sIs_Interrupted())
    {
        return finish_Interrupted(options, input, optimized, output);
    }
    if (write_Plan(optimized, output, output_name) != EXIT_OK)
    {
        return EXIT_FAILED;
    }
    if (stop == sStopReason::DEADLINE)
    {
        report.m_status = RunStatus::TIME_LIMIT;
        report.m_message = "deadline reached (-t " + options.get_Text("time-limit") +
                           "): wrote the best plan found so far";
        report_Note(output_name + ": " + report.m_message + " (" + describe_Change(input, optimized) + ")");
    }
    else if (optimized.get_StepCount() <= lower_bound)
    {
        report.m_message = "optimal (lower bound " + std::to_string(lower_bound) + " reached)";
    }
    report_Progress("wrote " + output_name + ": " +
                    (optimal ? describe_Optimality(optimal_result) : describe_Change(input, optimized)) +
                    ", lower bound " + std::to_string(lower_bound));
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
                 {"threads", 'j', OptionKind::Integer, "1", 1, 256, nullptr,
                  "worker threads (above 1: the multithreaded variant)"},
                 {"encoding", 'e', OptionKind::Choice, "heuristic-differential", 0, 0, ENCODING_NAMES,
                  "SAT encoding (the default writes the smallest formulas)"},
                 {"sat-solver", 0, OptionKind::Text, "minisat", 0, 0, nullptr,
                  "SAT solver program (minisat's command line and result file), or builtin"},
                 {"corridor", 0, OptionKind::Integer, "6", -1, 100000, nullptr,
                  "optimal: extra steps per robot in the formula tried first (-1: full formula only)"},
                 {"cpu-limit", 0, OptionKind::Integer, "-1", -1, 1000000, nullptr,
                  "CPU seconds per solver run (-1: no limit)"},
                 {"time-limit", 't', OptionKind::Real, "300", 0, 1e9, nullptr,
                  "wall-clock seconds for the whole command, every method (0: no limit)", "timeout"},
                 {"makespan-limit", 0, OptionKind::Integer, "6", 1, 100000, nullptr,
                  "longest stretch one SAT attempt may ask for"},
                 {"output", 'o', OptionKind::Text, "optimized.txt", 0, 0, nullptr, "solution file to write"},
             },
             COMMON_OUTPUT | COMMON_TIME_LIMIT},
            run_Optimize};
}

} // namespace mrp
} // namespace sMovra
