#include "tools/mrp/sat_solving.h"

#include "compressor/status_text.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/run_session.h"
#include "tools/mrp/tool_support.h"
#include "tools/mrp/working_directory.h"

#include <memory>

namespace sMovra
{
namespace mrp
{

const char* const BUILTIN_SAT_SOLVER = "builtin";

bool setup_SATSolver(const std::string& name, sMultirobotSolutionCompressor& compressor)
{
    if (name == BUILTIN_SAT_SOLVER)
    {
        compressor.m_sat_Backend = sMultirobotSolutionCompressor::BACKEND_BUILTIN;
        compressor.m_sat_Solver_Path = name;
        return true;
    }
    const std::string path = sFind_Program(name);
    if (path.empty())
    {
        report_Error(name, "SAT solver program not found (looked on PATH)");
        return false;
    }
    compressor.m_sat_Backend = sMultirobotSolutionCompressor::BACKEND_PROGRAM;
    compressor.m_sat_Solver_Path = path;
    return true;
}

void add_SATSolveOptions(std::vector<OptionSpec>& options)
{
    const std::vector<OptionSpec> rows = {
        {"sat-solver", 0, OptionKind::Text, BUILTIN_SAT_SOLVER, 0, 0, nullptr,
         "sat: builtin (linked in), or a program with minisat's command line"},
        {"corridor", 0, OptionKind::Integer, "6", -1, 100000, nullptr,
         "sat: extra steps per robot in the formula tried first at each makespan (-1: full formula only)"},
        {"threads", 'j', OptionKind::Integer, "1", 1, 256, nullptr, "sat: makespans probed at once"},
        {"cpu-limit", 0, OptionKind::Integer, "-1", -1, 1000000, nullptr,
         "sat: CPU seconds per SAT solver call (-1: no limit)"},
        {"max-makespan", 0, OptionKind::Integer, "1000", 0, 1000000, nullptr, "sat: largest makespan tried"},
    };
    options.insert(options.end(), rows.begin(), rows.end());
}

std::string describe_Optimality(const sOptimalSearchResult& result)
{
    return "makespan " + std::to_string(result.m_makespan) +
           (result.m_proven_Optimal ? " (proven optimal)" : " (not proven optimal)");
}

namespace
{

// Why the search found no plan, as the run's failure.
int report_NoPlan(const sOptimalSearchResult& result, sStopReason stop, const ParsedOptions& options,
                  const std::string& instance_file)
{
    if (stop == sStopReason::DEADLINE)
    {
        return report_Failure(RunStatus::TIME_LIMIT, instance_file,
                              "no plan found before the deadline (-t " + options.get_Text("time-limit") + ")");
    }
    if (stop == sStopReason::INTERRUPT)
    {
        return report_Failure(RunStatus::INTERRUPTED, instance_file, describe_Interruption());
    }
    return report_Failure(RunStatus::NO_SOLUTION, instance_file,
                          result.m_lower_Bound < 0
                              ? "some robot cannot reach its goal"
                              : "no plan within --max-makespan " + options.get_Text("max-makespan"));
}

} // namespace

int run_SATSolve(const ParsedOptions& options)
{
    // The SAT attempts poll for a stop, so a signal may leave the search to
    // end with the best plan so far.
    PollingScope polling;
    RunReport& report = current_Report();
    report.m_algorithm = "sat";
    report.m_encoding = "direct";
    report.m_backend = options.get_Text("sat-solver");
    const std::string& instance_file = options.m_positional[0];
    const std::string output = options.get_Text("output");
    if (const int fault = check_Outputs(options.m_positional, {{"output", output}}))
    {
        return fault;
    }
    sGridInstance grid;
    if (!load_Instance(instance_file, grid))
    {
        return EXIT_FAILED;
    }
    const sInt_32 threads = static_cast<sInt_32>(options.get_Integer("threads"));
    sMultirobotSolutionCompressor compressor(BUILTIN_SAT_SOLVER, static_cast<sInt_32>(options.get_Integer("cpu-limit")),
                                             0, 0, threads, sMultirobotSolutionCompressor::ENCODING_DIRECT);
    if (!setup_SATSolver(options.get_Text("sat-solver"), compressor))
    {
        return EXIT_FAILED;
    }
    compressor.m_deadline = command_Deadline();
    sOptimalSearchOptions search_options;
    search_options.m_corridor = static_cast<sInt_32>(options.get_Integer("corridor"));
    search_options.m_thread_Count = threads;
    report_Progress("solving " + instance_file + " (" +
                    std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) + " robots, " +
                    std::to_string(grid.m_instance.m_environment.get_VertexCount()) + " vertices) with sat, solver " +
                    options.get_Text("sat-solver"));
    sOptimalMakespanSearch search(compressor, search_options);
    sOptimalSearchResult result;
    sInt_32 status;
    {
        // A program needs files, in a private folder; the linked solver none.
        std::unique_ptr<sScopedWorkingDirectory> working_directory;
        if (compressor.m_sat_Backend == sMultirobotSolutionCompressor::BACKEND_PROGRAM)
        {
            working_directory.reset(new sScopedWorkingDirectory());
            if (!working_directory->is_Ready())
            {
                return report_Error(working_directory->get_Base(),
                                    "cannot create the compressor's working folder there (" +
                                        working_directory->get_Failure() + "); set TMPDIR to a writable folder");
            }
        }
        LibraryOutputScope library_output;
        status = search.solve_Instance(grid.m_instance, static_cast<sInt_32>(options.get_Integer("max-makespan")),
                                       result);
    }
    if (status != 0)
    {
        return report_Error(instance_file, "the SAT search failed: " + sDescribe_Status(status));
    }
    if (result.m_makespan < 0)
    {
        return report_NoPlan(result, search.get_StopReason(), options, instance_file);
    }
    if (!check_Plan(grid.m_instance, result.m_solution, instance_file) ||
        !write_Output(output, "solution file",
                      [&](const std::string& file) { return result.m_solution.to_File_multirobot(file) == 0; }))
    {
        return EXIT_FAILED;
    }
    report.m_output = output;
    note_Plan(grid.m_instance, result.m_solution);
    report.m_proven_optimal = result.m_proven_Optimal ? 1 : 0;
    if (search.get_StopReason() == sStopReason::DEADLINE)
    {
        report.m_status = RunStatus::TIME_LIMIT;
        report.m_message = "deadline reached (-t " + options.get_Text("time-limit") +
                           "): wrote the best plan found so far";
    }
    report_Progress("wrote " + output + ": " + describe_Optimality(result) + ", " +
                    std::to_string(result.m_solution.get_MoveCount()) + " moves, lower bound " +
                    std::to_string(result.m_lower_Bound));
    return EXIT_OK;
}

} // namespace mrp
} // namespace sMovra
