/*
 * Reads instances, benchmark scenarios and plans for the subcommands, checks and writes plans, and
 * keeps the run's report in step with what is printed. The loaders note a file's name before
 * reading it, so a failed run still names its input, and an instance's size after success. Their
 * failures go through report_Failure, which prints the line and records it, so a caller that gets
 * false needs only to return its exit code. All of it works on the one report behind
 * current_Report().
 */
#include "tools/mrp/tool_support.h"

#include "compressor/solution_compressor.h"
#include "compressor/status_text.h"
#include "exchange/plan_verdict.h"
#include "graph/pair_distances.h"
#include "multirobot/grid_benchmark.h"
#include "multirobot/instance_file.h"
#include "multirobot/plan_cost.h"
#include "multirobot/solution_file.h"
#include "tools/mrp/output_file.h"
#include "tools/mrp/progress_display.h"
#include "tools/mrp/run_session.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>

namespace sMovra
{
namespace mrp
{

// The report keeps the message without the "mrp: " prefix of the printed line. A second failure
// overwrites the status and message of the first. The constant result lets a caller fail and
// return in one statement.
int report_Failure(RunStatus status, const std::string& file, const std::string& message)
{
    RunReport& report = current_Report();
    report.m_status = status;
    report.m_message = file + ": " + message;
    print_MessageLine("mrp: " + report.m_message);
    return EXIT_FAILED;
}

int report_Error(const std::string& file, const std::string& message)
{
    return report_Failure(RunStatus::ERROR, file, message);
}

void report_Progress(const std::string& message)
{
    if (!is_Quiet())
    {
        print_MessageLine("mrp: " + message);
    }
}

void report_Note(const std::string& message)
{
    print_MessageLine("mrp: " + message);
}

namespace
{

// The first word of a file, read with a bound; "" when there is none.
std::string first_Word(const std::string& file_name)
{
    std::ifstream file(file_name);
    std::string word;
    char c;
    // The size is tested first, so at most 16 characters are read even from a huge file without
    // spaces, and 16 is ample for the words compared below. "type octile" gives "type"; a file
    // that cannot be opened or starts with a space gives "". The cast is needed because isspace is
    // undefined for negative char values.
    while (word.size() < 16 && file.get(c) && !std::isspace(static_cast<unsigned char>(c)))
    {
        word += c;
    }
    return word;
}

// The whole first word has to match, so "types" is no map. This test and the next one serve to
// choose hints after a failed read; they do not decide how a file is read.
bool is_MapFile(const std::string& file_name)
{
    return first_Word(file_name) == "type";
}

bool is_ScenarioFile(const std::string& file_name)
{
    return first_Word(file_name) == "version";
}

} // namespace

// Unlike report_Failure this names the subcommand, not a file, and the exit code is EXIT_USAGE, so
// a script can tell a wrong call from a failed run.
int report_UsageError(const std::string& message)
{
    RunReport& report = current_Report();
    std::fprintf(stderr, "mrp %s: %s\n", report.m_command.c_str(), message.c_str());
    report.m_status = RunStatus::ERROR;
    report.m_message = message;
    return EXIT_USAGE;
}

bool load_Instance(const std::string& file_name, sGridInstance& grid)
{
    current_Report().m_instance = file_name;
    sReadError error;
    if (sRead_InstanceFile(file_name, grid, error) != 0)
    {
        // Looked at only once reading has failed, so a good instance is not opened a second time.
        // Without a map the hint is empty and the reader's reason stands alone.
        const std::string hint = is_MapFile(file_name) ? " (" + file_name +
                                                             " is a grid map: give it with its scenario, -m MAP -i "
                                                             "SCENARIO, or make an instance with mrp import MAP "
                                                             "SCENARIO -o INSTANCE)"
                                                       : "";
        report_Error(sLocate_ReadError(file_name, error), error.m_reason + hint);
        return false;
    }
    current_Report().m_robots = grid.m_instance.m_initial_arrangement.get_RobotCount();
    current_Report().m_vertices = grid.m_instance.m_environment.get_VertexCount();
    return true;
}

bool load_Benchmark(const std::string& map_file, const std::string& scenario_file, int agent_count,
                    sGridInstance& grid)
{
    RunReport& report = current_Report();
    report.m_map = map_file;
    report.m_scenario = scenario_file;
    sGridReadError error;
    sGridMap map;
    if (map.from_File(map_file, error) != 0)
    {
        // Both files must look exchanged before the hint is given. If just one of them does,
        // swapping the arguments would not help, and the plain reason is printed.
        const bool swapped = is_ScenarioFile(map_file) && is_MapFile(scenario_file);
        report_Error(sLocate_ReadError(map_file, error),
                     error.m_reason + (swapped ? " (" + map_file + " is a scenario and " + scenario_file +
                                                     " a map: the map comes first)"
                                               : ""));
        return false;
    }
    std::vector<sScenarioAgent> agents;
    if (sRead_Scenario(scenario_file, agents, error) != 0)
    {
        report_Error(sLocate_ReadError(scenario_file, error), error.m_reason);
        return false;
    }
    // Any negative count means all agents; 0 is a real count and is passed on as 0. With 200
    // agents in the scenario, -1 gives 200 and 50 gives 50.
    const int count = agent_count >= 0 ? agent_count : static_cast<int>(agents.size());
    if (sImport_GridBenchmark(map, agents, count, grid, error) != 0)
    {
        report_Error(sLocate_ReadError(scenario_file, error), error.m_reason);
        return false;
    }
    // A mismatch is a warning: loading still succeeds, and the report's status and message stay
    // untouched. It is looked for among the agents in use, hence the count.
    if (sFind_ScenarioMapMismatch(map_file, agents, count, error))
    {
        // Standard output may be buffered while standard error is not, so the flush keeps the
        // warning behind the output that came before it.
        std::fflush(stdout);
        std::fprintf(stderr, "mrp: warning: %s\n", sFormat_ReadError(scenario_file, error).c_str());
    }
    report.m_robots = grid.m_instance.m_initial_arrangement.get_RobotCount();
    report.m_vertices = grid.m_instance.m_environment.get_VertexCount();
    return true;
}

bool load_PlannedInstance(const ParsedOptions& options, sGridInstance& grid, std::string& shown_name)
{
    // With --map the positional arguments are ignored here. Without it there must be at least one,
    // as the first is taken unchecked; the caller has to ensure that.
    if (!options.is_Given("map"))
    {
        shown_name = options.m_positional[0];
        return load_Instance(shown_name, grid);
    }
    shown_name = options.get_Text("scenario");
    // The agents option has no default value, so it is asked for with is_Given before it is read;
    // -1 asks load_Benchmark for all agents.
    return load_Benchmark(options.get_Text("map"), shown_name,
                          options.is_Given("agents") ? static_cast<int>(options.get_Integer("agents")) : -1, grid);
}

// Has to choose by the same test as load_PlannedInstance. If the two differed, check_Outputs would
// compare the outputs with files that are not the ones read.
std::vector<std::string> planned_Inputs(const ParsedOptions& options)
{
    return options.is_Given("map") ? std::vector<std::string>{options.get_Text("map"), options.get_Text("scenario")}
                                   : options.m_positional;
}

void add_BenchmarkOptions(std::vector<OptionSpec>& options)
{
    const std::vector<OptionSpec> rows = {
        {"map", 'm', OptionKind::Text, nullptr, 0, 0, nullptr,
         "a grid map of the community's benchmark, in place of INSTANCE (with --scenario)"},
        {"scenario", 'i', OptionKind::Text, nullptr, 0, 0, nullptr, "with --map: the scenario file of its agents"},
        {"agents", 'N', OptionKind::Integer, nullptr, 0, 1000000, nullptr,
         "with --map: the first N agents of the scenario (default: all)"},
    };
    options.insert(options.end(), rows.begin(), rows.end());
}

bool load_Solution(const std::string& file_name, sMultirobotSolution& solution)
{
    current_Report().m_solution = file_name;
    sReadError error;
    if (sRead_SolutionFile(file_name, solution, error) != 0)
    {
        report_Error(sLocate_ReadError(file_name, error), error.m_reason);
        return false;
    }
    return true;
}

bool check_Plan(const sGridInstance& grid, const sMultirobotSolution& solution, const std::string& solution_file,
                RunStatus status)
{
    // An empty text means that the plan has no fault.
    const std::string fault = sFind_NamedPlanFault(grid, solution);
    if (!fault.empty())
    {
        report_Failure(status, solution_file, fault);
        return false;
    }
    return true;
}

int calc_LowerBound(const sMultirobotInstance& instance)
{
    // One search per robot that stopped once it reached the goal, keeping no
    // rows: large maps with many robots need neither a V x V table nor a
    // row per goal.
    const sRobotArrangement& initial = instance.m_initial_arrangement;
    const sRobotArrangement& goal = instance.m_goal_arrangement;
    std::vector<sVertexPair> journeys;
    // Robots are numbered from 1, so the loop includes the robot count itself.
    for (sInt_32 robot_id = 1; robot_id <= initial.get_RobotCount(); ++robot_id)
    {
        // A robot that stands nowhere has no distance to bound anything with.
        const sInt_32 start = initial.get_RobotLocation(robot_id), end = goal.get_RobotLocation(robot_id);
        // A robot already on its goal has distance 0 and cannot raise the maximum, so its search
        // is saved.
        if (start >= 0 && end >= 0 && start != end)
        {
            journeys.push_back({start, end});
        }
    }
    int lower_bound = 0;
    // Robots move at the same time, so the largest distance bounds the makespan and not the sum:
    // 3, 7 and 5 give 7. With no journeys the bound stays 0.
    for (sInt_32 distance : sCalc_PairDistances(instance.m_environment, journeys))
    {
        lower_bound = std::max(lower_bound, distance);
    }
    return lower_bound;
}

void note_Plan(const sMultirobotSolution& solution, int lower_bound)
{
    RunReport& report = current_Report();
    report.m_makespan = solution.get_StepCount();
    report.m_moves = solution.get_MoveCount();
    report.m_sum_of_costs = sCalc_SumOfCosts(solution);
    report.m_lower_bound = lower_bound;
    // Makespan 12 with bound 12 gives 1. Makespan 13 gives 0, which means just that this bound
    // proves nothing; the plan may still be optimal.
    report.m_proven_optimal = report.m_makespan == report.m_lower_bound ? 1 : 0;
}

int write_Plan(const sMultirobotSolution& plan, const std::string& output, const std::string& shown_name)
{
    // The plan goes to the file name that write_Output hands over, which need not be output
    // itself. to_File_multirobot returns 0 on success, and the comparison turns that into the bool
    // expected here.
    if (!write_Output(output, "solution file",
                      [&](const std::string& file) { return plan.to_File_multirobot(file) == 0; }))
    {
        return EXIT_FAILED;
    }
    // Noted after the write has succeeded, so the report does not name an output that was not
    // written.
    current_Report().m_output = shown_name;
    return EXIT_OK;
}

// Replaces the report's status and message, so it belongs after the plan has been written, as its
// text says.
void note_DeadlineReached(const ParsedOptions& options)
{
    RunReport& report = current_Report();
    report.m_status = RunStatus::TIME_LIMIT;
    report.m_message = "deadline reached (-t " + options.get_Text("time-limit") + "): wrote the best plan found so far";
}

} // namespace mrp
} // namespace sMovra
