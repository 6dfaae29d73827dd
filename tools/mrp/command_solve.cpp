// mrp solve: a search solver's plan for an instance.

#include "compressor/status_text.h"
#include "foundation/phase_statistics.h"
#include "foundation/progress.h"
#include "search/astar_heuristic.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/solver_lacam.h"
#include "search/solver_whcastar.h"
#include "tools/mrp/tool_support.h"

#include <cstdio>
#include <memory>

namespace sMovra
{
namespace mrp
{

namespace
{

std::unique_ptr<sAstarHeuristic> make_Heuristic(const std::string& name)
{
    if (name == "trivial")
    {
        return std::unique_ptr<sAstarHeuristic>(new sAstarHeuristic_Trivial());
    }
    if (name == "placement")
    {
        return std::unique_ptr<sAstarHeuristic>(new sAstarHeuristic_Placement());
    }
    return std::unique_ptr<sAstarHeuristic>(new sAstarHeuristic_Distance());
}

// The configured solver; heuristic must outlive it.
std::unique_ptr<sMultirobotSolver> make_Solver(const ParsedOptions& options, sAstarHeuristic* heuristic)
{
    const std::string algorithm = options.get_Text("algorithm");
    const sInt_32 depth_limit = static_cast<sInt_32>(options.get_Integer("depth-limit"));
    if (algorithm == "lacam")
    {
        sLaCAMOptions lacam;
        lacam.m_seed = static_cast<sUInt_64>(options.get_Integer("seed"));
        lacam.m_refine = options.get_Flag("refine");
        auto solver = new sMultirobotSolver_LaCAM();
        solver->setup_Solver(lacam);
        return std::unique_ptr<sMultirobotSolver>(solver);
    }
    if (algorithm == "astar")
    {
        auto solver = new sMultirobotSolver_Astar();
        solver->setup_Solver(heuristic);
        return std::unique_ptr<sMultirobotSolver>(solver);
    }
    if (algorithm == "hcastar")
    {
        auto solver = new sMultirobotSolver_HCAstar();
        solver->setup_Solver(heuristic);
        return std::unique_ptr<sMultirobotSolver>(solver);
    }
    if (algorithm == "id")
    {
        auto solver = new sMultirobotSolver_ID();
        solver->setup_Solver(depth_limit);
        return std::unique_ptr<sMultirobotSolver>(solver);
    }
    if (algorithm == "idastar")
    {
        auto solver = new sMultirobotSolver_IDAstar();
        solver->setup_Solver(depth_limit, heuristic);
        return std::unique_ptr<sMultirobotSolver>(solver);
    }
    auto solver = new sMultirobotSolver_WHCAstar();
    solver->setup_Solver(heuristic, static_cast<sInt_32>(options.get_Integer("window")),
                         static_cast<sInt_32>(options.get_Integer("iterations")));
    return std::unique_ptr<sMultirobotSolver>(solver);
}

// Each better plan of the planner as one line on standard error.
void report_Improvements(double start_wall)
{
    sSet_ProgressHook([start_wall](const sProgressReport& report) {
        if (report.m_is_Event)
        {
            report_Progress(report.m_stage + ": makespan " + std::to_string(report.m_best_Makespan) +
                            ", sum of costs " + std::to_string(report.m_best_Cost) + " after " +
                            std::to_string(sGet_WC_Seconds() - start_wall).substr(0, 5) + " s");
        }
    });
}

sSearchLimits make_Limits(const ParsedOptions& options)
{
    sSearchLimits limits;
    const double seconds = options.get_Real("time-limit");
    limits.m_deadline = seconds > 0 ? sDeadline::after(seconds) : sDeadline();
    limits.m_max_States = static_cast<sUInt_64>(options.get_Integer("max-states"));
    return limits;
}

int run_Solve(const ParsedOptions& options)
{
    const double start_wall = sGet_WC_Seconds(), start_cpu = sGet_CPU_Seconds();
    const std::string& instance_file = options.m_positional[0];
    sGridInstance grid;
    if (!load_Instance(instance_file, grid))
    {
        return EXIT_FAILED;
    }
    std::unique_ptr<sAstarHeuristic> heuristic = make_Heuristic(options.get_Text("heuristic"));
    std::unique_ptr<sMultirobotSolver> solver = make_Solver(options, heuristic.get());
    report_Progress("solving " + instance_file + " (" +
                    std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) + " robots, " +
                    std::to_string(grid.m_instance.m_environment.get_VertexCount()) + " vertices) with " +
                    options.get_Text("algorithm"));
    solver->setup_Instance(grid.m_instance);
    solver->set_Limits(make_Limits(options));
    report_Improvements(start_wall);
    sMultirobotSolution solution;
    const bool solved = solver->solve_Instance(solution);
    sSet_ProgressHook(sProgressHook());
    if (!solved)
    {
        const sSearchOutcome outcome = solver->get_Outcome();
        return report_Error(instance_file, options.get_Text("algorithm") +
                                               (outcome == sSearchOutcome::GAVE_UP ? " " : ": ") +
                                               sDescribe_Outcome(outcome));
    }
    if (!check_Plan(grid.m_instance, solution, instance_file))
    {
        return EXIT_FAILED;
    }
    const std::string output = options.get_Text("output");
    if (solution.to_File_multirobot(output) != 0)
    {
        return report_Error(output, "cannot write the solution file");
    }
    const int lower_bound = calc_LowerBound(grid.m_instance);
    report_Progress("wrote " + output + ": makespan " + std::to_string(solution.get_StepCount()) + ", " +
                    std::to_string(solution.get_MoveCount()) + " moves, lower bound " +
                    std::to_string(lower_bound));
    if (options.get_Flag("json"))
    {
        print_JsonSummary("solve", solution, lower_bound, start_wall, start_cpu);
    }
    return EXIT_OK;
}

} // namespace

Command solve_Command()
{
    return {{"solve",
             "INSTANCE",
             1,
             1,
             "Solve an instance with a search algorithm and write the solution.",
             {
                 {"algorithm", 'a', OptionKind::Choice, "lacam", 0, 0,
                  "lacam|astar|hcastar|whcastar|id|idastar", "search algorithm"},
                 {"time-limit", 't', OptionKind::Real, "0", 0, 1e9, nullptr,
                  "seconds the search may take (0: no limit)"},
                 {"max-states", 0, OptionKind::Integer, "0", 0, 1e15, nullptr,
                  "most states astar, hcastar, whcastar and lacam may store (0: no cap)"},
                 {"refine", 0, OptionKind::Flag, nullptr, 0, 0, nullptr,
                  "lacam: keep improving the plan (makespan, then sum of costs) until the time limit"},
                 {"seed", 0, OptionKind::Integer, "0", 0, 9e15, nullptr, "lacam: seed of its tie-breaking"},
                 {"heuristic", 0, OptionKind::Choice, "distance", 0, 0, "trivial|placement|distance",
                  "estimate of the A*-family searches"},
                 {"window", 'w', OptionKind::Integer, "32", 1, 100000, nullptr, "window size of whcastar"},
                 {"iterations", 0, OptionKind::Integer, "10000", 0, 100000000, nullptr,
                  "most windows whcastar may plan"},
                 {"depth-limit", 0, OptionKind::Integer, "64", -1, 100000, nullptr,
                  "depth limit of id and idastar (-1: none)"},
                 {"output", 'o', OptionKind::Text, "solution.txt", 0, 0, nullptr, "solution file to write"},
                 {"json", 0, OptionKind::Flag, nullptr, 0, 0, nullptr, "add one JSON summary line"},
             }},
            run_Solve};
}

} // namespace mrp
} // namespace sMovra
