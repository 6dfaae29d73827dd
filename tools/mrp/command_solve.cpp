// mrp solve: a search solver's plan for an instance.

#include "compressor/status_text.h"
#include "search/astar_heuristic.h"
#include "search/solver_astar.h"
#include "search/solver_hcastar.h"
#include "search/solver_id.h"
#include "search/solver_lacam.h"
#include "search/solver_whcastar.h"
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

// A search that ended without a plan: why, in one line.
int report_Unsolved(const std::string& algorithm, sSearchOutcome outcome, const std::string& instance_file)
{
    const RunStatus status = outcome == sSearchOutcome::TIME_LIMIT    ? RunStatus::TIME_LIMIT
                             : outcome == sSearchOutcome::INTERRUPTED ? RunStatus::INTERRUPTED
                                                                      : RunStatus::NO_SOLUTION;
    return report_Failure(status, instance_file,
                          algorithm + (outcome == sSearchOutcome::GAVE_UP ? " " : ": ") + sDescribe_Outcome(outcome));
}

int run_Solve(const ParsedOptions& options)
{
    if (options.get_Text("algorithm") == "sat")
    {
        return run_SATSolve(options);
    }
    // The searches poll for a stop, so a signal may leave them to end (with
    // the best plan so far, when refining).
    PollingScope polling;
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
    solver->set_Limits(sSearchLimits{command_Deadline(), static_cast<sUInt_64>(options.get_Integer("max-states"))});
    sMultirobotSolution solution;
    bool solved;
    {
        LibraryOutputScope library_output;
        solved = solver->solve_Instance(solution);
    }
    if (!solved)
    {
        return report_Unsolved(options.get_Text("algorithm"), solver->get_Outcome(), instance_file);
    }
    if (!check_Plan(grid.m_instance, solution, instance_file))
    {
        return EXIT_FAILED;
    }
    const std::string output = options.get_Text("output");
    if (write_Plan(solution, output, output) != EXIT_OK)
    {
        return EXIT_FAILED;
    }
    note_Plan(solution, calc_LowerBound(grid.m_instance));
    report_Progress("wrote " + output + ": makespan " + std::to_string(solution.get_StepCount()) + ", " +
                    std::to_string(solution.get_MoveCount()) + " moves, lower bound " +
                    std::to_string(current_Report().m_lower_bound));
    if (options.get_Flag("refine") && command_Deadline().has_Passed())
    {
        note_DeadlineReached(options);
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
                 {"algorithm", 'a', OptionKind::Choice, "lacam", 0, 0,
                  "lacam|astar|hcastar|whcastar|id|idastar|sat", "search algorithm"},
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
             },
             COMMON_OUTPUT | COMMON_TIME_LIMIT},
            run_Solve};
    add_SATSolveOptions(command.m_spec.options);
    return command;
}

} // namespace mrp
} // namespace sMovra
