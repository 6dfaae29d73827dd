#include "tools/mrp/sat_solving.h"

#include "foundation/phase_statistics.h"
#include "tools/mrp/tool_support.h"
#include "tools/mrp/working_directory.h"

#include <functional>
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
         "SAT solver of --algorithm sat: builtin, or a program with minisat's command line"},
        {"corridor", 0, OptionKind::Integer, "6", -1, 100000, nullptr,
         "extra steps per robot in the formula tried first at each makespan (-1: full formula only)"},
        {"threads", 'j', OptionKind::Integer, "1", 1, 256, nullptr, "makespans --algorithm sat probes at once"},
        {"cpu-limit", 0, OptionKind::Integer, "-1", -1, 1000000, nullptr,
         "CPU seconds per SAT solver call (-1: no limit)"},
        {"max-makespan", 0, OptionKind::Integer, "1000", 0, 1000000, nullptr,
         "largest makespan --algorithm sat tries"},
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

// The search, in a private working directory when a program needs files.
sInt_32 run_Search(const sMultirobotSolutionCompressor& compressor, const sOptimalSearchOptions& search_options,
                   const std::function<sInt_32(sOptimalMakespanSearch&)>& run, bool& ready)
{
    sOptimalMakespanSearch search(compressor, search_options);
    std::unique_ptr<sScopedWorkingDirectory> working_directory;
    if (compressor.m_sat_Backend == sMultirobotSolutionCompressor::BACKEND_PROGRAM)
    {
        working_directory.reset(new sScopedWorkingDirectory());
        ready = working_directory->is_Ready();
        if (!ready)
        {
            report_Error("/tmp", "cannot create the compressor's working directory");
            return 0;
        }
    }
    ready = true;
    return run(search);
}

} // namespace

sInt_32 run_OptimalImprovement(const sMultirobotSolutionCompressor& compressor, sInt_32 corridor, sInt_32 threads,
                               const sMultirobotInstance& instance, const sMultirobotSolution& input,
                               sOptimalSearchResult& result)
{
    sOptimalSearchOptions search_options;
    search_options.m_corridor = corridor;
    search_options.m_thread_Count = threads;
    sOptimalMakespanSearch search(compressor, search_options);
    return search.improve_Solution(instance, input, result);
}

int run_SATSolve(const ParsedOptions& options)
{
    const double start_wall = sGet_WC_Seconds(), start_cpu = sGet_CPU_Seconds();
    const std::string& instance_file = options.m_positional[0];
    const std::string output = sAbsolute_Path(options.get_Text("output"));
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
    sOptimalSearchOptions search_options;
    search_options.m_corridor = static_cast<sInt_32>(options.get_Integer("corridor"));
    search_options.m_thread_Count = threads;
    report_Progress("solving " + instance_file + " (" +
                    std::to_string(grid.m_instance.m_initial_arrangement.get_RobotCount()) + " robots, " +
                    std::to_string(grid.m_instance.m_environment.get_VertexCount()) +
                    " vertices) with sat, solver " + options.get_Text("sat-solver"));
    sOptimalSearchResult result;
    bool ready = false;
    const sInt_32 status = run_Search(
        compressor, search_options,
        [&](sOptimalMakespanSearch& search)
        { return search.solve_Instance(grid.m_instance, static_cast<sInt_32>(options.get_Integer("max-makespan")), result); },
        ready);
    if (!ready)
    {
        return EXIT_FAILED;
    }
    if (status != 0)
    {
        return report_Error(instance_file, "the SAT search failed (compressor code " + std::to_string(status) + ")");
    }
    if (result.m_makespan < 0)
    {
        return report_Error(instance_file, result.m_lower_Bound < 0
                                               ? "some robot cannot reach its goal"
                                               : "no plan within --max-makespan " + options.get_Text("max-makespan") +
                                                     " found");
    }
    if (!check_Plan(grid.m_instance, result.m_solution, instance_file))
    {
        return EXIT_FAILED;
    }
    if (result.m_solution.to_File_multirobot(output) != 0)
    {
        return report_Error(output, "cannot write the solution file");
    }
    report_Progress("wrote " + options.get_Text("output") + ": " + describe_Optimality(result) + ", " +
                    std::to_string(result.m_solution.get_MoveCount()) + " moves, lower bound " +
                    std::to_string(result.m_lower_Bound));
    if (options.get_Flag("json"))
    {
        print_JsonSummary("solve", result.m_solution, result.m_lower_Bound, start_wall, start_cpu,
                          result.m_proven_Optimal ? 1 : 0);
    }
    return EXIT_OK;
}

} // namespace mrp
} // namespace sMovra
