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

// Read an instance or a solution file; on failure print the error line and
// return false. Both note the file (and the instance's size) in the report.
bool load_Instance(const std::string& file_name, sGridInstance& grid);
bool load_Solution(const std::string& file_name, sMultirobotSolution& solution);
// Checks the plan move by move against the instance; on a fault prints the
// error line naming the solution file and the first faulty move.
bool check_Plan(const sMultirobotInstance& instance, const sMultirobotSolution& solution,
                const std::string& solution_file);

// The largest robot distance: no plan can be shorter.
int calc_LowerBound(const sMultirobotInstance& instance);

// Notes the plan's makespan, moves, sum of costs and the instance's lower
// bound (calc_LowerBound) in the run's report, and that it is optimal when
// it meets the bound.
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
