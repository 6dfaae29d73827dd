// mrp analyze and mrp verify: measure and check a solution.

#include "analysis/solution_analyzer.h"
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
    return load_Instance(options.m_positional[0], grid) && load_Solution(options.m_positional[1], solution) &&
           check_Plan(grid.m_instance, solution, options.m_positional[1]);
}

int run_Analyze(const ParsedOptions& options)
{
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

int run_Verify(const ParsedOptions& options)
{
    sGridInstance grid;
    sMultirobotSolution solution;
    if (!load_CheckedPlan(options, grid, solution))
    {
        return EXIT_FAILED;
    }
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    std::printf("valid: %d steps, %d moves, every robot reaches its goal (lower bound %lld)\n",
                solution.get_StepCount(), solution.get_MoveCount(),
                static_cast<long long>(current_Report().m_lower_bound));
    return EXIT_OK;
}

} // namespace

Command analyze_Command()
{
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
             "Check every move of a solution and that it reaches the goal; name the first illegal move.",
             {}},
            run_Verify};
}

} // namespace mrp
} // namespace sMovra
