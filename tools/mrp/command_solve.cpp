// mrp solve: a search solver's plan for an instance.

#include "search/astar_heuristic.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/solver_whcastar.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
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
    current_Report().m_algorithm = options.get_Text("algorithm");
    const std::string& instance_file = options.m_positional[0];
    if (const int fault = check_Outputs(options.m_positional, {{"output", options.get_Text("output")}}))
    {
        return fault;
    }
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
    bool solved;
    {
        LibraryOutputScope library_output;
        solved = solver->solve_Instance(solution);
    }
    if (!solved)
    {
        return report_Failure(RunStatus::NO_SOLUTION, instance_file,
                              options.get_Text("algorithm") + " found no solution within its limits");
    }
    if (!check_Plan(grid.m_instance, solution, instance_file))
    {
        return EXIT_FAILED;
    }
    const std::string output = options.get_Text("output");
    if (!write_Output(output, "solution file",
                      [&](const std::string& file) { return solution.to_File_multirobot(file) == 0; }))
    {
        return EXIT_FAILED;
    }
    current_Report().m_output = output;
    note_Plan(grid.m_instance, solution);
    report_Progress("wrote " + output + ": makespan " + std::to_string(solution.get_StepCount()) + ", " +
                    std::to_string(solution.get_MoveCount()) + " moves, lower bound " +
                    std::to_string(current_Report().m_lower_bound));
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
                 {"algorithm", 'a', OptionKind::Choice, "whcastar", 0, 0, "astar|hcastar|whcastar|id|idastar",
                  "search algorithm"},
                 {"heuristic", 0, OptionKind::Choice, "distance", 0, 0, "trivial|placement|distance",
                  "estimate of the A*-family searches"},
                 {"window", 'w', OptionKind::Integer, "32", 1, 100000, nullptr, "window size of whcastar"},
                 {"iterations", 0, OptionKind::Integer, "10000", 0, 100000000, nullptr,
                  "most windows whcastar may plan"},
                 {"depth-limit", 0, OptionKind::Integer, "64", -1, 100000, nullptr,
                  "depth limit of id and idastar (-1: none)"},
                 {"output", 'o', OptionKind::Text, "solution.txt", 0, 0, nullptr, "solution file to write"},
             }},
            run_Solve};
}

} // namespace mrp
} // namespace sMovra
