// mrp analyze and mrp verify: measure and check a solution.

#include "analysis/solution_analyzer.h"
#include "tools/mrp/plan_files.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"

#include <cstdio>

namespace sMovra
{
namespace mrp
{

namespace
{

// Reads the instance and the solution and checks the plan move by move.
bool load_CheckedPlan(const ParsedOptions& options, sGridInstance& grid, sMultirobotSolution& solution)
{
    // The && chain fixes the order: the solution is read only once the instance has loaded, and
    // check_Plan sees both objects only when both loads succeeded. The first false ends the chain,
    // so a caller must not use grid or solution after a false return.
    return load_Instance(options.m_positional[0], grid) && load_Solution(options.m_positional[1], solution) &&
           check_Plan(grid, solution, options.m_positional[1]);
}

int run_Analyze(const ParsedOptions& options)
{
    // The analyzer below gets its starting arrangement and graph from grid, so load_CheckedPlan
    // has to succeed before any of the measuring starts.
    sGridInstance grid;
    sMultirobotSolution solution;
    if (!load_CheckedPlan(options, grid, solution))
    {
        return EXIT_FAILED;
    }
    sMultirobotSolutionAnalyzer analyzer;
    analyzer.analyze_Solution(solution, grid.m_instance.m_initial_arrangement, grid.m_instance.m_environment);
    analyzer.to_Screen();
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    return EXIT_OK;
}

// The looser model: moves at once, following allowed.
int verify_Following(const ParsedOptions& options)
{
    sGridInstance grid;
    sConfigurationPlan plan;
    const std::string& plan_file = options.m_positional[1];
    // This model keeps the plan as a sConfigurationPlan instead of a move list, because moves made
    // at once have no order among themselves to check.
    if (!load_Instance(options.m_positional[0], grid) || !load_AnyPlan(plan_file, grid, plan, RunStatus::INVALID))
    {
        return EXIT_FAILED;
    }
    const std::string fault = sFind_FollowingFault(grid, plan);
    // An empty string is the success value here; any text is the description of the fault and is
    // passed on to the report as it stands.
    if (!fault.empty())
    {
        return report_Failure(RunStatus::INVALID, plan_file, fault);
    }
    RunReport& report = current_Report();
    report.m_makespan = plan.get_StepCount();
    report.m_moves = plan.calc_MoveCount();
    report.m_sum_of_costs = plan.calc_SumOfCosts();
    report.m_lower_bound = calc_LowerBound(grid.m_instance);
    // Meeting the lower bound proves a makespan optimal; missing it proves nothing. With a bound
    // of 12, a plan of 12 steps gives 1, while one of 13 steps gives 0 even if no shorter plan
    // exists.
    report.m_proven_optimal = report.m_makespan == report.m_lower_bound ? 1 : 0;
    std::printf("valid in the following model: %lld steps, %lld moves, every robot reaches its goal (lower bound "
                "%lld)\n",
                static_cast<long long>(report.m_makespan), static_cast<long long>(report.m_moves),
                static_cast<long long>(report.m_lower_bound));
    return EXIT_OK;
}

// A field's file in this model: its moves in an order that replays.
bool load_FieldPlan(const std::string& file_name, const sGridInstance& grid, sMultirobotSolution& solution)
{
    sConfigurationPlan plan;
    if (!load_ConfigurationPlan(file_name, grid, plan))
    {
        return false;
    }
    // A swap or a clash breaks both models: told as the field's check tells it.
    std::string fault = sFind_FollowingFault(grid, plan);
    // sKeep_Moves runs only on a plan that is valid in the following model. It reuses the same
    // string, so a plan that cannot be put in a replayable order ends in the same failure report
    // below.
    if (fault.empty())
    {
        fault = sKeep_Moves(grid, plan, solution);
    }
    if (!fault.empty())
    {
        report_Failure(RunStatus::INVALID, file_name, fault);
        return false;
    }
    return true;
}

int run_Verify(const ParsedOptions& options)
{
    // The model goes into the report before anything is loaded, so a run that fails early still
    // tells which rules were asked for.
    current_Report().m_model = options.get_Text("model");
    if (options.get_Text("model") == FOLLOWING_MODEL)
    {
        return verify_Following(options);
    }
    sGridInstance grid;
    sMultirobotSolution solution;
    const std::string& plan_file = options.m_positional[1];
    // The parentheses around the conditional are needed, since ?: binds more loosely than ||.
    // Either loader fills the same solution object, so check_Plan treats both kinds of file alike.
    if (!load_Instance(options.m_positional[0], grid) ||
        !(is_ConfigurationFile(plan_file) ? load_FieldPlan(plan_file, grid, solution)
                                          : load_Solution(plan_file, solution)) ||
        !check_Plan(grid, solution, plan_file, RunStatus::INVALID))
    {
        return EXIT_FAILED;
    }
    // This comes before the printing because the message reads the lower bound back from the
    // report.
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    std::printf("valid: %d steps, %d moves, every robot reaches its goal (lower bound %lld)\n",
                solution.get_StepCount(), solution.get_MoveCount(),
                static_cast<long long>(current_Report().m_lower_bound));
    return EXIT_OK;
}

} // namespace

Command analyze_Command()
{
    // Both operand counts are 2 because the handler indexes m_positional[0] and m_positional[1]
    // without testing the size.
    return {{"analyze",
             "INSTANCE SOLUTION",
             2,
             2,
             "Print the analysis of a valid solution (makespan, distances, parallelism).",
             {}},
            run_Analyze};
}

Command verify_Command()
{
    return {{"verify",
             "INSTANCE SOLUTION",
             2,
             2,
             "Check every move of a plan (solution file or the field's file) and its goal; name the first "
             "illegal move (steps from 0, robots from 1, cells as (x,y)).",
             {
                 {"model", 0, OptionKind::Choice, "multirobot", 0, 0, MODEL_CHOICES,
                  "multirobot: moves in list order, each into a vacant vertex; following: a step's moves at once, "
                  "a robot may enter a vertex its occupant leaves (no swaps, no two robots on one vertex)"},
             }},
            run_Verify};
}

} // namespace mrp
} // namespace sMovra
