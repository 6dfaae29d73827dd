// mrp optimize: make a solution shorter with a SAT solver program.

#include "choices/solver_table.h"
#include "compressor/status_text.h"
#include "tools/mrp/objective_search.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/sat_solving.h"
#include "tools/mrp/tool_support.h"
#include "tools/mrp/working_directory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sMovra
{
namespace mrp
{

namespace
{

// The option table's choice lists, from the library's tables; they live as
// long as the program.
const char* encoding_Choices()
{
    // The names are joined with '|', the separator is_Choice and find_NearestWord split on. An
    // option row keeps just the char pointer, so a string that was not static would leave it
    // dangling once this function returns.
    static const std::string names = sJoin_EncodingNames("|");
    return names.c_str();
}

const char* method_Choices()
{
    static const std::string names = sJoin_MethodNames("|");
    return names.c_str();
}

// Makespan decides first and the number of moves breaks a tie: 20 steps with 90 moves beats 21
// steps with 50. A plan equal in both counts is not better, so finish_Interrupted does not write
// it.
bool is_Better(const sMultirobotSolution& candidate, const sMultirobotSolution& input)
{
    return candidate.get_StepCount() < input.get_StepCount() ||
           (candidate.get_StepCount() == input.get_StepCount() && candidate.get_MoveCount() < input.get_MoveCount());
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
    // The name is the user's own spelling, for messages; the parameter output is the absolute path
    // handed to write_Plan.
    const std::string name = options.get_Text("output");
    // Each branch below appends to this text. If write_Plan fails, none does, and the message
    // tells of the interruption alone.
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
    // An interrupted run fails even when a better plan was written, so a calling script can tell
    // it from a run that came to its end.
    return EXIT_FAILED;
}

// Settles all option questions first, then loads and checks the input, searches in a scope of its
// own, checks the result, fills the report and writes the plan last. Each failing step returns at
// once, so the output is written only from a plan that passed check_Plan.
int run_Optimize(const ParsedOptions& options)
{
    // Everything below polls for a stop or is quick, so a signal may leave it
    // to end with the best plan so far.
    PollingScope polling;
    RunReport& report = current_Report();
    const std::string instance_file = options.m_positional[0];
    const std::string solution_file = options.m_positional[1];
    // This comes before any loading or solving, so a bad output ends the command before the long
    // work. A nonzero result becomes the exit code.
    if (const int fault = check_Outputs(options.m_positional, {{"output", options.get_Text("output")}}))
    {
        return fault;
    }
    const std::string output_name = options.get_Text("output");
    // Made absolute before the working directory scope below is entered, so the target does not
    // depend on which folder is current when the plan is written.
    const std::string output = sAbsolute_Path(output_name);
    const std::string method = options.get_Text("method");
    report.m_method = method;
    // The option table accepts only the names of the tables.
    const sOptimizationMethod& method_row = *sFind_OptimizationMethod(method);
    // The optimal search writes the direct formulas unless told otherwise.
    const bool optimal = method == "optimal";
    if (!optimal && chosen_Objective(options) != sCostObjective::MAKESPAN)
    {
        return report_UsageError("--objective " + options.get_Text("objective") + " needs --method optimal");
    }
    // The option has a default, so its text alone cannot tell a chosen encoding from an untouched
    // one; is_Given can. Thus "--method optimal" gives direct, while "--method optimal -e
    // heuristic-differential" keeps heuristic-differential.
    const std::string encoding = optimal && !options.is_Given("encoding") ? "direct" : options.get_Text("encoding");
    report.m_encoding = encoding;
    report.m_backend = options.get_Text("sat-solver");
    sMultirobotSolutionCompressor::Backend backend;
    std::string solver_path;
    // Backend and solver_path have no useful value until this call succeeds, so nothing may read
    // them earlier.
    if (!setup_SATSolver(options.get_Text("sat-solver"), backend, solver_path))
    {
        return EXIT_FAILED;
    }
    sGridInstance grid;
    sMultirobotSolution input;
    // The order matters: check_Plan needs both the grid and the input, and || stops at the first
    // step that fails.
    if (!load_Instance(instance_file, grid) || !load_Solution(solution_file, input) ||
        !check_Plan(grid, input, solution_file))
    {
        return EXIT_FAILED;
    }
    report.m_makespan_before = input.get_StepCount();
    const int lower_bound = calc_LowerBound(grid.m_instance);
    // A plan at the makespan bound may still cost more than it need.
    const bool cost_objective = optimal && chosen_Objective(options) != sCostObjective::MAKESPAN;
    // No plan can be shorter than the lower bound, so an input of 12 steps with bound 12 needs no
    // solver. It is still written, so that the output file exists after success here too.
    if (input.get_StepCount() <= lower_bound && !cost_objective)
    {
        note_Plan(input, lower_bound);
        report.m_message = "already optimal (lower bound " + std::to_string(lower_bound) + ")";
        report_Progress(solution_file + ": " + report.m_message + "; wrote it unchanged to " + output_name);
        return write_Plan(input, output, output_name);
    }
    const sInt_32 threads = static_cast<sInt_32>(options.get_Integer("threads"));
    // A null m_threaded marks a method without a multithreaded variant. The user is just told; the
    // thread count is passed on unchanged.
    if (method_row.m_threaded == nullptr && threads > 1)
    {
        report_Progress(method + " has no multithreaded variant; it runs on one thread");
    }
    const double time_limit = options.get_Real("time-limit");
    // The time limit is rounded up, so 0.2 becomes 1 second instead of being cut to 0. Zero means
    // no limit and becomes INT32_MAX. The cap of 2e9 is applied before the cast because it fits
    // into 32 bits, whatever range the option table allows.
    sMultirobotSolutionCompressor compressor(
        solver_path, static_cast<sInt_32>(options.get_Integer("cpu-limit")),
        time_limit > 0 ? static_cast<sInt_32>(std::ceil(std::min(time_limit, 2e9))) : INT32_MAX,
        static_cast<sInt_32>(options.get_Integer("makespan-limit")), threads,
        sFind_CompressorEncoding(encoding)->m_encoding);
    compressor.m_sat_Backend = backend;
    compressor.m_deadline = command_Deadline();
    compressor.m_stop_At_LowerBound = true;
    compressor.m_stop_At_Unreadable = true;
    report_Progress(method + " of " + solution_file + " (makespan " + std::to_string(input.get_StepCount()) +
                    ", lower bound " + std::to_string(lower_bound) + ") with " + solver_path + " on " +
                    std::to_string(threads) + " thread(s)");
    sMultirobotSolution optimized;
    sOptimizationRun run;
    run.m_corridor = static_cast<sInt_32>(options.get_Integer("corridor"));
    // For methods other than optimal this stays false, so --certify changes nothing there and
    // note_Certification is skipped.
    run.m_certify = optimal && options.get_Flag("certify");
    sInt_32 result;
    {
        // The block ends both scopes before the result is looked at: library_output goes first,
        // then the working folder. What is needed afterwards (result, optimized, run) is therefore
        // declared outside it.
        sScopedWorkingDirectory working_directory;
        if (!working_directory.is_Ready())
        {
            return report_Error(working_directory.get_Base(),
                                "cannot create the compressor's working folder there (" +
                                    working_directory.get_Failure() + "); set TMPDIR to a writable folder");
        }
        LibraryOutputScope library_output;
        result = sRun_OptimizationMethod(method_row, compressor, grid.m_instance, input, optimized, run);
    }
    // Asked before the status code, so that a solver whose answer could not be read is reported as
    // such and not as a general failure of the method.
    if (run.m_has_Unreadable)
    {
        return report_Unreadable(options.get_Text("sat-solver"), run.m_unreadable);
    }
    if (result != 0)
    {
        return report_Error(solution_file, method + " failed: " + sDescribe_Status(result));
    }
    // m_proven_Optimal has three cases: above 0 the optimum is proven, 0 it is not, and below 0
    // the method did not ask.
    bool proven = run.m_proven_Optimal > 0;
    if (optimal && run.m_stop_Reason == sStopReason::NONE)
    {
        // The cost search starts only if the makespan search was not stopped. Its own stop reason
        // takes the place of NONE, so the deadline test further down covers both searches.
        run.m_stop_Reason = run_CostObjective(options, grid.m_instance, optimized, proven);
    }
    // Placed after both searches, since the cost search may have replaced the plan. Nothing is
    // noted or written from a plan that fails here.
    if (!check_Plan(grid, optimized, output_name))
    {
        return EXIT_FAILED;
    }
    note_Plan(optimized, lower_bound);
    if (run.m_certify)
    {
        note_Certification(output_name, run.m_proven_Optimal > 0, run.m_certified_By, run.m_refuted_Count);
    }
    std::string outcome = describe_Change(input, optimized);
    if (run.m_proven_Optimal >= 0)
    {
        // Has to follow note_Plan, as it completes the objective and optimality that call began in
        // the report.
        outcome = note_Objective(options, optimized, proven);
    }
    else if (report.m_proven_optimal == 0)
    {
        // The window methods do not ask whether a plan above the bound is optimal.
        report.m_proven_optimal = -1;
    }
    // Tested before the normal write, because an interrupted run writes under stricter rules, and
    // after the notes, so the report still describes the best plan.
    if (sIs_Interrupted())
    {
        return finish_Interrupted(options, input, optimized, output);
    }
    // There is no is_Better test on this path: a run that was not interrupted writes its plan even
    // if it gained nothing.
    if (write_Plan(optimized, output, output_name) != EXIT_OK)
    {
        return EXIT_FAILED;
    }
    // At most one of these messages is set, and a passed deadline comes first. None of them
    // changes the exit code, since the plan is already written.
    if (run.m_stop_Reason == sStopReason::DEADLINE)
    {
        note_DeadlineReached(options);
        report_Note(output_name + ": " + report.m_message + " (" + describe_Change(input, optimized) + ")");
    }
    else if (optimized.get_StepCount() <= lower_bound && !cost_objective)
    {
        report.m_message = "optimal (lower bound " + std::to_string(lower_bound) + " reached)";
    }
    else if (!run.m_shortfall.empty())
    {
        report.m_message = "search stopped short: " + run.m_shortfall;
        report_Note(output_name + ": " + report.m_message);
    }
    report_Progress("wrote " + output_name + ": " + outcome + ", lower bound " + std::to_string(lower_bound));
    return EXIT_OK;
}

} // namespace

// Pairs the option table with run_Optimize. Equal minimum and maximum make both positional
// arguments required, which lets run_Optimize index them unchecked. The table has its own
// time-limit row, with a default and the synonym timeout; all_Options then leaves out the common
// row of that name.
Command optimize_Command()
{
    return {{"optimize",
             "INSTANCE SOLUTION",
             2,
             2,
             "Shorten a solution by asking a SAT solver whether stretches fit into fewer steps.",
             {
                 {"method", 'm', OptionKind::Choice, "optimize", 0, 0, method_Choices(), "procedure"},
                 {"threads", 'j', OptionKind::Integer, "1", 1, 256, nullptr,
                  "worker threads (above 1: the multithreaded variant)"},
                 {"encoding", 'e', OptionKind::Choice, "heuristic-differential", 0, 0, encoding_Choices(),
                  "SAT encoding (the default writes the smallest formulas)"},
                 {"sat-solver", 0, OptionKind::Text, sDEFAULT_SAT_SOLVER, 0, 0, nullptr,
                  "builtin (linked in), or a SAT solver program with minisat's command line and result file"},
                 {"corridor", 0, OptionKind::Integer, "6", -1, 100000, nullptr,
                  "optimal: extra steps per robot in the widest corridor before the full formula (-1: full formula "
                  "only)"},
                 {"certify", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
                  "optimal: confirm the optimality proof by a second solver (minisat beside builtin, builtin beside a "
                  "program)"},
                 {"cpu-limit", 0, OptionKind::Integer, "-1", -1, 1000000, nullptr,
                  "CPU seconds per solver run (-1: no limit)"},
                 {"time-limit", 't', OptionKind::Real, "300", 0, 1e9, nullptr,
                  "wall-clock seconds for the whole command, every method (0: no limit)", "timeout"},
                 {"makespan-limit", 0, OptionKind::Integer, "6", 1, 100000, nullptr,
                  "longest stretch one SAT attempt may ask for"},
                 objective_Option("optimal: what to minimise (the sum of costs with the linked solver)"),
                 {"output", 'o', OptionKind::Text, "optimized.txt", 0, 0, nullptr, "solution file to write"},
             },
             COMMON_OUTPUT | COMMON_TIME_LIMIT | COMMON_MEMORY_LIMIT},
            run_Optimize};
}

} // namespace mrp
} // namespace sMovra
