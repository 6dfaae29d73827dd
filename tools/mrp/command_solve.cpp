// mrp solve: a search solver's plan for an instance.

#include "foundation/phase_statistics.h"
#include "search/astar_heuristic.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/solver_whcastar.h"
#include "tools/mrp/sat_solving.h"
#include "tools/mrp/tool_support.h"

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

int run_Solve(const ParsedOptions& options)
{
    if (options.get_Text("algorithm") == "sat")
    {
        return run_SATSolve(options);
    }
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
    sMultirobotSolution solution;
    if (!solver->solve_Instance(solution))
    {
        return report_Error(instance_file,
                            options.get_Text("algorithm") + " found no solution within its limits");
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
    Command command = {{"solve",
             "INSTANCE",
             1,
             1,
             "Solve an instance with a search algorithm and write the solution.",
             {
                 {"algorithm", 'a', OptionKind::Choice, "whcastar", 0, 0, "astar|hcastar|whcastar|id|idastar|sat",
                  "search algorithm"},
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
    add_SATSolveOptions(command.m_spec.options);
    return command;
}

} // namespace mrp
} // namespace sMovra
