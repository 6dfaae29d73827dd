// mrp solve: a search solver's plan for an instance.

#include "choices/solver_table.h"
#include "compressor/status_text.h"
#include "cost/sum_of_costs_search.h"
#include "improve/refinement.h"
#include "tools/mrp/objective_search.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/sat_solving.h"
#include "tools/mrp/tool_support.h"

#include <memory>

namespace sMovra
{
namespace mrp
{

namespace
{

const char* algorithm_Choices()
{
    // Static because the option row stores the bare pointer, which parsing and help read long
    // after this call.
    static const std::string names = sJoin_AlgorithmNames("|");
    return names.c_str();
}

const char* heuristic_Choices()
{
    static const std::string names = sJoin_HeuristicNames("|");
    return names.c_str();
}

// The settings the algorithms' rows read; heuristic must outlive the solver.
sSolveSettings read_Settings(const ParsedOptions& options, sAstarHeuristic* heuristic)
{
    // All settings are read whichever algorithm was chosen, so each row's m_make can take what it
    // needs. The getters do not validate; the ranges were checked by parse_Options.
    sSolveSettings settings;
    settings.m_heuristic = heuristic;
    settings.m_window = static_cast<sInt_32>(options.get_Integer("window"));
    settings.m_iterations = static_cast<sInt_32>(options.get_Integer("iterations"));
    settings.m_depth_Limit = static_cast<sInt_32>(options.get_Integer("depth-limit"));
    // The option table holds the seed between 0 and 9e15, so the cast to unsigned never meets a
    // negative number. That maximum is below 2^53, where the range check in double is still exact.
    settings.m_seed = static_cast<sUInt_64>(options.get_Integer("seed"));
    settings.m_refine = options.get_Flag("refine");
    settings.m_thread_Count = static_cast<sInt_32>(options.get_Integer("threads"));
    settings.m_objective = chosen_Objective(options);
    return settings;
}

// Refinement without -t keeps to its own stopping rules; the default limit
// bounds the searches alone.
sDeadline search_Deadline(const ParsedOptions& options)
{
    // With "--refine" alone the result is a default sDeadline, with "--refine -t 60" the command's
    // 60 seconds, and without --refine the command's limit, 300 seconds unless given.
    return options.get_Flag("refine") && !options.is_Given("time-limit") ? sDeadline() : command_Deadline();
}

// A search that ended without a plan: why, in one line.
int report_Unsolved(const std::string& algorithm, sSearchOutcome outcome, const std::string& instance_file)
{
    // Memory exhaustion is handled apart because its text comes from describe_OutOfMemory and not
    // from the outcome.
    if (outcome == sSearchOutcome::MEMORY_LIMIT)
    {
        return report_Error(instance_file, describe_OutOfMemory());
    }
    // Every outcome other than a time limit or an interruption ends as NO_SOLUTION here, GAVE_UP
    // included.
    const RunStatus status = outcome == sSearchOutcome::TIME_LIMIT    ? RunStatus::TIME_LIMIT
                             : outcome == sSearchOutcome::INTERRUPTED ? RunStatus::INTERRUPTED
                                                                      : RunStatus::NO_SOLUTION;
    // The description of GAVE_UP continues the sentence begun by the algorithm's name, so a space
    // joins them; the others follow a colon.
    return report_Failure(status, instance_file,
                          algorithm + (outcome == sSearchOutcome::GAVE_UP ? " " : ": ") + sDescribe_Outcome(outcome));
}

// Refinement's proven bound into the report; its words for the line on the plan.
std::string note_ProvenBound(const sMultirobotSolver_Refining* refining)
{
    RunReport& report = current_Report();
    // A null pointer means the solver was not a refining one, and a negative bound that none was
    // proven. The empty string lets the caller append the result without a test.
    if (refining == nullptr || refining->get_ProvenBound() < 0)
    {
        return "";
    }
    report.m_proven_lower_bound = refining->get_ProvenBound();
    // Relies on m_makespan, so note_Plan must have run. With a proven bound of 49, a makespan of
    // 49 is proven optimal, while 52 is reported with its gap.
    if (report.m_makespan <= report.m_proven_lower_bound)
    {
        report.m_proven_optimal = 1;
        return ", proven lower bound " + std::to_string(report.m_proven_lower_bound) + " (proven optimal)";
    }
    return ", proven lower bound " + std::to_string(report.m_proven_lower_bound) + " (gap " +
           format_Gap(report.m_makespan, report.m_proven_lower_bound) + ")";
}

// Refinement's cost objective into the report (proven only at the sum of
// the distances, which no plan undercuts); its words for the line on the plan.
std::string note_RefinedCost(const ParsedOptions& options, const sMultirobotInstance& instance,
                             const sMultirobotSolver_Refining* refining)
{
    // For the makespan objective the words of note_ProvenBound are enough, and the report's cost
    // fields stay as they are.
    if (refining == nullptr || chosen_Objective(options) == sCostObjective::MAKESPAN)
    {
        return "";
    }
    RunReport& report = current_Report();
    report.m_objective = options.get_Text("objective");
    report.m_sum_of_costs_lower_bound = sCalc_SumOfCostsLowerBound(instance);
    // With a bound of 232, a plan costing 232 is proven optimal. One costing 233 is not: it may
    // still be the best, but this bound cannot show it.
    const bool proven = report.m_sum_of_costs <= report.m_sum_of_costs_lower_bound;
    // Replaces what note_ProvenBound may have set: under a cost objective the flag speaks of the
    // cost, not of the makespan. In the next field -1 stands for no proven sum.
    report.m_proven_optimal = proven ? 1 : 0;
    report.m_proven_sum_of_costs = proven ? report.m_sum_of_costs : -1;
    return ", sum of costs " + std::to_string(report.m_sum_of_costs) + " (lower bound " +
           std::to_string(report.m_sum_of_costs_lower_bound) + (proven ? ", proven optimal)" : ")");
}

// Rejects option combinations first, hands SAT solving to run_SATSolve, and otherwise builds a
// solver from the algorithm's row, runs it, checks the plan and writes it. The report's bounds are
// noted after the write, so a failed write claims nothing about them.
int run_Solve(const ParsedOptions& options)
{
    // The two flags differ exactly when one option is given without the other.
    if (options.is_Given("map") != options.is_Given("scenario"))
    {
        return report_UsageError("--map and --scenario go together (a benchmark map and its agents)");
    }
    // The option table accepts only the table's names.
    const sAlgorithm& algorithm = *sFind_Algorithm(options.get_Text("algorithm"));
    // Both are needed: --refine has no say over the objective if the algorithm's row cannot
    // refine.
    const bool refines = options.get_Flag("refine") && algorithm.m_refines;
    if (chosen_Objective(options) != sCostObjective::MAKESPAN && !algorithm.m_asks_SAT && !refines)
    {
        return report_UsageError("--objective " + options.get_Text("objective") +
                                 " needs --algorithm sat, or lacam with --refine");
    }
    // Leaves before the polling scope and the output check below, so neither is in effect when
    // run_SATSolve starts.
    if (algorithm.m_asks_SAT)
    {
        return run_SATSolve(options);
    }
    // The searches poll for a stop, so a signal may leave them to end (with
    // the best plan so far, when refining).
    PollingScope polling;
    current_Report().m_algorithm = options.get_Text("algorithm");
    // The inputs come from planned_Inputs and not from the positional list, because an instance
    // may also be given as a map and a scenario.
    if (const int fault = check_Outputs(planned_Inputs(options), {{"output", options.get_Text("output")}}))
    {
        return fault;
    }
    sGridInstance grid;
    std::string instance_file;
    if (!load_PlannedInstance(options, grid, instance_file))
    {
        return EXIT_FAILED;
    }
    // Declared before the solver on purpose. Locals are destroyed in reverse order, so the solver,
    // which was given the raw pointer, goes first; swapping the two lines would leave it with a
    // dangling pointer.
    std::unique_ptr<sAstarHeuristic> heuristic = sFind_Heuristic(options.get_Text("heuristic"))->m_make();
    std::unique_ptr<sMultirobotSolver> solver = algorithm.m_make(read_Settings(options, heuristic.get()));
    report_Progress("solving " + instance_file + " (" +
                    std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) + " robots, " +
                    std::to_string(grid.m_instance.m_environment.get_VertexCount()) + " vertices) with " +
                    options.get_Text("algorithm"));
    solver->setup_Instance(grid.m_instance);
    // The limits are set after the instance and before the search. For max-states, 0 means no cap.
    solver->set_Limits(sSearchLimits{search_Deadline(options), static_cast<sUInt_64>(options.get_Integer("max-states"))});
    sMultirobotSolution solution;
    // Declared outside the block so that it outlives library_output, which ends as soon as the
    // search returns.
    bool solved;
    {
        LibraryOutputScope library_output;
        solved = solver->solve_Instance(solution);
    }
    if (!solved)
    {
        return report_Unsolved(options.get_Text("algorithm"), solver->get_Outcome(), instance_file);
    }
    // The solver's plan is checked against the grid before it may reach the output file.
    if (!check_Plan(grid, solution, instance_file))
    {
        return EXIT_FAILED;
    }
    const std::string output = options.get_Text("output");
    if (write_Plan(solution, output, output) != EXIT_OK)
    {
        return EXIT_FAILED;
    }
    // Must come before the two notes below, which read the makespan and the sum of costs from the
    // report.
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    // Null for a solver of another class; both note functions accept that and return an empty
    // string.
    const auto* refining = dynamic_cast<const sMultirobotSolver_Refining*>(solver.get());
    // A statement of its own because order counts: note_RefinedCost may overwrite the optimality
    // flag set here, and C++ does not fix the order in which the operands of + are evaluated.
    const std::string bound_Words = note_ProvenBound(refining);
    report_Progress("wrote " + output + ": makespan " + std::to_string(solution.get_StepCount()) + ", " +
                    std::to_string(solution.get_MoveCount()) + " moves, lower bound " +
                    std::to_string(current_Report().m_lower_bound) + bound_Words +
                    note_RefinedCost(options, grid.m_instance, refining));
    // Only refinement can reach its deadline and still hold a plan worth noting as cut short. The
    // plan is written by then, so the exit code stays EXIT_OK.
    if (options.get_Flag("refine") && command_Deadline().has_Passed())
    {
        note_DeadlineReached(options);
    }
    return EXIT_OK;
}

} // namespace

// The default algorithm is the first row of the algorithm table, so reordering that table changes
// it. The closing "map" names the option that stands in for INSTANCE: with --map, parse_Options
// demands that no positional argument is given.
Command solve_Command()
{
    Command command = {{"solve",
             "INSTANCE",
             1,
             1,
             "Solve an instance (or a benchmark map's scenario: -m MAP -i SCENARIO -N AGENTS) with a search "
             "algorithm and write the solution.",
             {
                 {"algorithm", 'a', OptionKind::Choice, sAlgorithms().front().m_name, 0, 0, algorithm_Choices(),
                  "search algorithm"},
                 {"max-states", 0, OptionKind::Integer, "0", 0, 1e15, nullptr,
                  "most states astar, hcastar, whcastar and lacam may store (0: no cap)"},
                 {"refine", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
                  "lacam: keep improving the plan (makespan, then sum of costs; --objective soc: sum of costs first) "
                  "until the time limit"},
                 {"seed", 0, OptionKind::Integer, "0", 0, 9e15, nullptr, "lacam: seed of its tie-breaking"},
                 {"heuristic", 0, OptionKind::Choice, sDEFAULT_HEURISTIC, 0, 0, heuristic_Choices(),
                  "estimate of the A*-family searches"},
                 {"window", 'w', OptionKind::Integer, "32", 1, 100000, nullptr, "window size of whcastar"},
                 {"iterations", 0, OptionKind::Integer, "10000", 0, 100000000, nullptr,
                  "most windows whcastar may plan"},
                 {"depth-limit", 0, OptionKind::Integer, "64", -1, 100000, nullptr,
                  "depth limit of id and idastar (-1: none)"},
                 {"output", 'o', OptionKind::Text, "solution.txt", 0, 0, nullptr, "solution file to write"},
                 {"time-limit", 't', OptionKind::Real, "300", 0, 1e9, nullptr,
                  "wall-clock seconds for the whole command (0: no limit; --refine without -t stops by its own "
                  "rules)"},
             },
             COMMON_OUTPUT | COMMON_TIME_LIMIT | COMMON_MEMORY_LIMIT,
             "map"},
            run_Solve};
    // The rows are appended after the literal, which is why the command is a named local.
    // run_Solve reads map, scenario, threads and objective, none of which the literal has, so
    // these calls must supply them.
    add_BenchmarkOptions(command.m_spec.options);
    add_SATSolveOptions(command.m_spec.options);
    return command;
}

} // namespace mrp
} // namespace sMovra
