#ifndef MOVRA_TOOLS_MRP_TOOL_SUPPORT_H
#define MOVRA_TOOLS_MRP_TOOL_SUPPORT_H

// What every subcommand of mrp shares: the command table, reading the
// toolkit's files with one clear error line, message lines on standard error
// and the figures of a plan for the run's report (run_session.h).

#include "multirobot/grid_instance_generator.h"
#include "multirobot/multirobot_solution.h"
#include "tools/mrp/option_table.h"
#include "tools/mrp/run_report.h"

#include <string>

namespace sMovra
{
namespace mrp
{

// Exit codes of every subcommand; an interrupted one ends with 128 + signal.
const int EXIT_OK = 0;
const int EXIT_FAILED = 1; // bad input, no solution, a failed check
const int EXIT_USAGE = 2;  // unknown option, bad value, missing argument

struct Command
{
    CommandSpec m_spec;
    int (*m_run)(const ParsedOptions& options);
};

// The subcommands, each defined in its own source.
Command generate_Command();
Command import_Command();
Command solve_Command();
Command optimize_Command();
Command encode_Command();
Command pddl_Command();
Command analyze_Command();
Command verify_Command();
Command render_Command();
Command export_plan_Command();
Command import_plan_Command();
Command campaign_Command();

// Prints "mrp: FILE: MESSAGE" on standard error, records it as the run's
// error and returns EXIT_FAILED.
int report_Error(const std::string& file, const std::string& message);
// The same for a failure of another kind (RunStatus::NO_SOLUTION, TIME_LIMIT).
int report_Failure(RunStatus status, const std::string& file, const std::string& message);
// "mrp: MESSAGE" on standard error, for progress of long work; not with --quiet.
void report_Progress(const std::string& message);
// "mrp: MESSAGE" on standard error, for how the work ended (a deadline, an
// interruption); also with --quiet.
void report_Note(const std::string& message);

// A usage fault found after parsing: "mrp COMMAND: MESSAGE" on standard
// error, the message in the run's report; returns EXIT_USAGE.
int report_UsageError(const std::string& message);

// Read an instance or a solution file; on failure print the error line and
// return false. Both note the file (and the instance's size) in the report.
// A grid map given as the instance gets a hint to import it.
bool load_Instance(const std::string& file_name, sGridInstance& grid);
// The first agent_count agents of a scenario on a grid map (all of them for
// -1), as mrp import reads them; notes map, scenario and size in the report.
// On failure prints the error line, with a hint for arguments given the
// wrong way round, and returns false.
bool load_Benchmark(const std::string& map_file, const std::string& scenario_file, int agent_count,
                    sGridInstance& grid);
// The instance a command plans: INSTANCE, or -m/--map MAP with
// -i/--scenario SCENARIO and -N/--agents N when given. shown_name: the file
// that messages name (the instance, or the scenario).
bool load_PlannedInstance(const ParsedOptions& options, sGridInstance& grid, std::string& shown_name);
// The files load_PlannedInstance reads, for check_Outputs.
std::vector<std::string> planned_Inputs(const ParsedOptions& options);
// The options -m/--map, -i/--scenario and -N/--agents.
void add_BenchmarkOptions(std::vector<OptionSpec>& options);
bool load_Solution(const std::string& file_name, sMultirobotSolution& solution);
// Checks the plan move by move against the instance; on a fault prints the
// error line naming the solution file and the first faulty move (cells as
// (x,y) on grids). status: how the run's report counts the fault.
bool check_Plan(const sGridInstance& grid, const sMultirobotSolution& solution, const std::string& solution_file,
                RunStatus status = RunStatus::ERROR);

// The largest robot distance: no plan can be shorter.
int calc_LowerBound(const sMultirobotInstance& instance);

// Notes the plan's makespan, moves, sum of costs and the instance's lower
// bound (calc_LowerBound) in the run's report, and whether it is proven
// optimal: when it meets the bound (a SAT search may prove more).
void note_Plan(const sMultirobotSolution& solution, int lower_bound);
// Writes the plan through write_Output and notes the output's shown name in
// the run's report; EXIT_OK or EXIT_FAILED.
int write_Plan(const sMultirobotSolution& plan, const std::string& output, const std::string& shown_name);
// Notes in the run's report that the command's deadline ended the work
// after it had a plan (status time_limit, the message saying so).
void note_DeadlineReached(const ParsedOptions& options);

} // namespace mrp
} // namespace sMovra

#endif
