#ifndef MOVRA_TOOLS_MRP_TOOL_SUPPORT_H
#define MOVRA_TOOLS_MRP_TOOL_SUPPORT_H

// What every subcommand of mrp shares: the command table, reading the
// toolkit's files with one clear error line, progress on standard error and
// the JSON summary line.

#include "multirobot/grid_instance_generator.h"
#include "multirobot/multirobot_solution.h"
#include "tools/mrp/option_table.h"

#include <string>

namespace sMovra
{
namespace mrp
{

// Exit codes of every subcommand.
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

// Prints "mrp: FILE: MESSAGE" on standard error and returns EXIT_FAILED.
int report_Error(const std::string& file, const std::string& message);
// "mrp: MESSAGE" on standard error, for progress of long work.
void report_Progress(const std::string& message);

// Read an instance or a solution file; on failure print the error line and
// return false.
bool load_Instance(const std::string& file_name, sGridInstance& grid);
bool load_Solution(const std::string& file_name, sMultirobotSolution& solution);
// Checks the plan move by move against the instance; on a fault prints the
// error line naming the solution file and the first faulty move.
bool check_Plan(const sMultirobotInstance& instance, const sMultirobotSolution& solution,
                const std::string& solution_file);

// The largest robot distance: no plan can be shorter.
int calc_LowerBound(const sMultirobotInstance& instance);

// The JSON summary of one run: makespan, moves, lower bound, SAT solver calls
// by answer (summed over every phase) and the seconds since start;
// "proven_optimal" when proven_optimal is 0 (false) or 1 (true).
void print_JsonSummary(const std::string& command, const sMultirobotSolution& solution, int lower_bound,
                       double start_wall, double start_cpu, int proven_optimal = -1);

} // namespace mrp
} // namespace sMovra

#endif
